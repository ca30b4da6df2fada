# Installs the desktop component into a scratch folder (as a package build would, with DESTDIR) and
# checks what the desktop reads: the entry that takes the application's links, and the polkit
# action of the app lock in the authority's own folder.
#   cmake -DBUILD_DIR=... -DSCRATCH=... -DSCHEME=... -DPOLKIT_DIR=... -P CheckDesktopInstall.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${SCRATCH}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix /usr
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${out}")
endif()

set(entry ${SCRATCH}/usr/share/applications/app.pennrook.desktop.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "no desktop entry at ${entry}: ${out}")
endif()
file(STRINGS ${entry} lines)
set(mime FALSE)
set(exec FALSE)
foreach(line IN LISTS lines)
  if(line STREQUAL "MimeType=x-scheme-handler/${SCHEME};")
    set(mime TRUE)
  endif()
  # The link arrives as the program's one argument.
  if(line MATCHES "^Exec=/.*/Pennrook %u$")
    set(exec TRUE)
  endif()
endforeach()
if(NOT mime OR NOT exec)
  message(FATAL_ERROR "the desktop entry does not take ${SCHEME} links with Exec=... %u:\n${lines}")
endif()

# The widget host's entry, from which the user starts it.
set(host_entry ${SCRATCH}/usr/share/applications/app.pennrook.widgets.desktop)
if(NOT EXISTS ${host_entry})
  message(FATAL_ERROR "no desktop entry for the widget host at ${host_entry}")
endif()
file(STRINGS ${host_entry} host_lines)
set(host_exec FALSE)
foreach(line IN LISTS host_lines)
  if(line MATCHES "^Exec=/.*/pennrook-widgets$")
    set(host_exec TRUE)
  endif()
endforeach()
if(NOT host_exec)
  message(FATAL_ERROR "the widget host's entry does not start pennrook-widgets by its path:\n${host_lines}")
endif()

set(policy ${SCRATCH}${POLKIT_DIR}/org.pennrook.Pennrook.policy)
if(NOT EXISTS ${policy})
  message(FATAL_ERROR "no polkit action at ${policy}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
