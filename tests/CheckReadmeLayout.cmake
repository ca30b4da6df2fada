# Fails when a folder of the program or its tools is missing from the README's layout table: every
# folder directly under src/ and tools/ is named there as `src/NAME/` or `tools/NAME/` (an entry
# such as `src/features/<area>/` names its folder too), so that the table stays true of the tree
# when a folder is added. Run by the test suite.
#
#   cmake -DROOT=<repository> -P CheckReadmeLayout.cmake

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
file(READ ${ROOT}/README.md readme)

set(missing "")
foreach(top src tools)
  file(GLOB entries RELATIVE ${ROOT} "${ROOT}/${top}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(NOT IS_DIRECTORY ${ROOT}/${entry})
      continue()
    endif()
    string(FIND "${readme}" "`${entry}/" at)
    if(at EQUAL -1)
      string(APPEND missing "  ${entry}/\n")
    endif()
  endforeach()
endforeach()

if(NOT missing STREQUAL "")
  message(FATAL_ERROR "The README's layout table does not name these folders:\n${missing}")
endif()
