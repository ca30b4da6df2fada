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

set(policy ${SCRATCH}${POLKIT_DIR}/org.pennrook.Pennrook.policy)
if(NOT EXISTS ${policy})
  message(FATAL_ERROR "no polkit action at ${policy}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
