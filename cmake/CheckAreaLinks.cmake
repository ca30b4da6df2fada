# Fails when an area or settings links anything but what every area links (the page kit and the
# app's interface): a link to the app's implementation, the store or the server would let its
# views include them again. The report holds one line per target, "<target>: <links>", with the
# links joined by "|"; EXPECTED is joined the same way. ALLOWED names the expected links in the
# failure's text (the page kit and the app's interface unless given). Run by the test suite.
#
#   cmake -DREPORT=<file> -DEXPECTED=<links> [-DALLOWED=<words>] -P CheckAreaLinks.cmake
if(NOT DEFINED ALLOWED)
  set(ALLOWED "the page kit and the app's interface")
endif()
file(STRINGS ${REPORT} lines)
set(found "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^:]+): (.*)$" matched "${line}")
  if(NOT CMAKE_MATCH_2 STREQUAL EXPECTED)
    string(APPEND found "  ${CMAKE_MATCH_1} links ${CMAKE_MATCH_2}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "Targets that link more or less than ${ALLOWED} (${EXPECTED}):\n\n${found}")
endif()
list(LENGTH lines count)
message(STATUS "${count} targets link only ${EXPECTED}")
