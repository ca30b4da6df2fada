# Fails when a source file includes a header through a path that climbs out of its folder
# ("../app/AppModel.h"). Layers see each other only through their include roots, so such a path is
# the one way left to reach a layer above; run by the test suite.
#
#   cmake -DSRC_DIR=<src> -P CheckIncludes.cmake
file(GLOB_RECURSE files "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
set(found "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH rel ${SRC_DIR} ${f})
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes that climb out of their folder (include through the layer's root):\n${found}")
endif()
