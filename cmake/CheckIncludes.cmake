# Fails when a source file reaches past its layer in a way the include roots cannot stop:
# - a header included through a path that climbs out of its folder ("../app/AppModel.h"). Layers see
#   each other only through their include roots, so such a path is the one way left to reach a
#   layer above;
# - an area including another area's header ("features/transactions/…" from features/cards/), or
#   the kit or settings including any area's: what areas share lives in the kit, and what one lends
#   another (or settings) goes through the registry;
# - the widget kit below the page kit including the page kit ("ui/page/…" from ui/controls/): the
#   page kit is a target above it, so the header compiles but the program would not link.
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
  if(rel MATCHES "^ui/" AND NOT rel MATCHES "^ui/page/")
    file(STRINGS ${f} kit_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/page/")
    foreach(line IN LISTS kit_lines)
      string(APPEND found "  ${rel}: ${line}\n")
    endforeach()
  endif()
  set(own_area "")
  if(rel MATCHES "^features/([^/]+)/")
    set(own_area ${CMAKE_MATCH_1})
  elseif(NOT rel MATCHES "^(ui|settings)/")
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
