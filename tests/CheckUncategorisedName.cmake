# Fails when code outside `uncategorisedLabel` (model/categories/CategoryLabels.cpp) looks up the
# name of what was saved without a category. Lists, sheets, charts, snapshots and notices name the
# empty category key through that one function, so that a charge reads the same wherever it is
# counted; a second look-up of the text is where a second name creeps in. The text tables that
# define it are not read, nor are comments. Run by the test suite.
#
#   cmake -DSRC_DIR=<src> -P CheckUncategorisedName.cmake

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

set(found "")
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/*.cpp" "${SRC_DIR}/*.h")
list(SORT sources)
foreach(source IN LISTS sources)
  if(source STREQUAL "model/categories/CategoryLabels.cpp" OR source MATCHES "^locale/strings/")
    continue()
  endif()
  file(STRINGS ${SRC_DIR}/${source} lines REGEX "cards\\.uncategorized")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(NOT code MATCHES "\"cards\\.uncategorized\"")
      continue()
    endif()
    string(STRIP "${line}" shown)
    string(APPEND found "  ${source}: ${shown}\n")
  endforeach()
endforeach()

if(NOT found STREQUAL "")
  message(FATAL_ERROR "The name of no category is looked up in place (call uncategorisedLabel):\n${found}")
endif()
