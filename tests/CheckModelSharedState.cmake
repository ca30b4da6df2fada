# Fails when the model reads a process-wide store (`X::shared()`: the language, the display
# currency, the exchange rates, the category names and choices): its functions take what the stores
# hold from their callers, so that a test or a worker hands them any values and nothing they work
# out depends on what the process happens to hold. A store whose class lives in the model may
# define its own `X& X::shared()`; nothing in the model calls it. The kept caches' owner
# (`platform::KeptCaches`) is no such store. Comments are not read. Run by the test suite.
#
#   cmake -DSRC_DIR=<src> -P CheckModelSharedState.cmake

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

set(found "")
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/model/*.cpp" "${SRC_DIR}/model/*.h")
list(SORT sources)
foreach(source IN LISTS sources)
  file(STRINGS ${SRC_DIR}/${source} lines REGEX "::shared\\(")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    if(NOT code MATCHES "::shared\\(")
      continue()
    endif()
    # A store's own definition: "Store& Store::shared()" alone on its line.
    if(code MATCHES "^([A-Za-z_][A-Za-z_0-9]*)& *([A-Za-z_][A-Za-z_0-9]*)::shared\\(\\) *$"
       AND CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
      continue()
    endif()
    # The owner of the kept caches is no store: what the model keeps there (a date read, a sort
    # key) is worked out from its arguments alone, and found again or made afresh it is the same.
    string(REGEX REPLACE "platform::KeptCaches::shared\\(\\)" "" code "${code}")
    if(NOT code MATCHES "::shared\\(")
      continue()
    endif()
    string(STRIP "${line}" shown)
    string(APPEND found "  ${source}: ${shown}\n")
  endforeach()
endforeach()

if(NOT found STREQUAL "")
  message(FATAL_ERROR "The model reads a process-wide store (take what it holds from the caller):\n${found}")
endif()
