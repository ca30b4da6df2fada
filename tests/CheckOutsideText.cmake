# Fails when a decoder of the server's replies reads a text field as a plain string: every text a
# server, a customer or another program wrote comes through the outside-text reader
# (`o.required<QString, platform::OutsideLineCodec>("title")`, platform/OutsideText.h), which takes
# out the direction controls that would turn the words around it. A field that only the program
# reads as a code (an id, a date, a cursor, a country, a currency, a status or a kind) may be read
# as it stands: it is recognised by its name. Comments are not read. Run by the test suite.
#
#   cmake -DSRC_DIR=<src> -P CheckOutsideText.cmake

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

# The names of the fields that hold a code, whole or by their ending.
set(code_names "id|date|start|end|at|until|asOf|status|kind|type|tier|plan|source|country|currency|language|storefront|symbol|destination|monthKey|weekStart|priceBasis|token")
set(code_endings "At|_at|Date|Id|Ids|Cursor|Currency|Status|Until|Hash|Key|URL")

set(found "")
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/model/admin/*.cpp" "${SRC_DIR}/server/*.cpp")
list(SORT sources)
foreach(source IN LISTS sources)
  file(STRINGS ${SRC_DIR}/${source} lines REGEX "<(QString|QList<QString>|QStringList)>\\(\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" code "${line}")
    set(rest "${code}")
    set(plain FALSE)
    while(rest MATCHES "\\.(required|optional|optionalOr)<(QString|QList<QString>|QStringList)>\\(\"([A-Za-z_0-9]+)\"(.*)$")
      set(field "${CMAKE_MATCH_3}")
      set(rest "${CMAKE_MATCH_4}")
      if(NOT field MATCHES "^(${code_names})$" AND NOT field MATCHES "(${code_endings})$")
        set(plain TRUE)
      endif()
    endwhile()
    if(plain)
      string(STRIP "${line}" shown)
      string(APPEND found "  ${source}: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(NOT found STREQUAL "")
  message(FATAL_ERROR "A reply's text is read as a plain string (read it through platform::OutsideLineCodec or OutsideLinesCodec):\n\n${found}\n")
endif()
