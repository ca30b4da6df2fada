# Fails when a source file reaches past its layer in a way the include roots cannot stop:
# - a header included through a path that climbs out of its folder ("../app/AppModel.h"). Layers see
#   each other only through their include roots, so such a path is the one way left to reach a
#   layer above;
# - an area including another area's header ("features/transactions/…" from features/cards/), or
#   the kit including any area's: what areas share lives in the kit, and what one lends another goes
#   through the registry.
# Run by the test suite.
#
#   cmake -DSRC_DIR=<src> -P CheckIncludes.cmake
file(GLOB_RECURSE files "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
set(found "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel ${SRC_DIR} ${f})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line IN LISTS lines)
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
  set(own_area "")
  if(rel MATCHES "^features/([^/]+)/")
    set(own_area ${CMAKE_MATCH_1})
  elseif(NOT rel MATCHES "^ui/")
    continue()
  endif()
  file(STRINGS ${f} area_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]features/")
  foreach(line IN LISTS area_lines)
    string(REGEX MATCH "features/([^/\">]+)/" reached "${line}")
    if(NOT CMAKE_MATCH_1 STREQUAL own_area)
      string(APPEND found "  ${rel}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Includes past the layer (include through the layer's root; an area reaches another "
                      "only through the kit or the registry):\n${found}")
endif()
