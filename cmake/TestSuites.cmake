# Runs at test time (ctest includes it; see pennrook_test_suites in PennrookLayer.cmake): lists the
# test program's suites and gives ctest one test per suite, which runs every case of that suite in
# one process. A case's own process would mostly load the libraries and start Qt: one per suite
# keeps the suite's cost to what its cases do, while the suites still run side by side. The cases
# leave the process as they found it (see tests/support/TestMain.cpp), so sharing one is sound.
#
# Set by the including file: suites_program, suites_name (the program's short name, which prefixes
# each test), suites_dir, suites_out (the generated list), suites_timeout, suites_costs (a list of
# SUITE=COST for the suites worth starting first).
if(NOT EXISTS "${suites_program}")
  add_test("${suites_name}_NOT_BUILT" "${suites_name}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${suites_out}" OR NOT "${suites_out}" IS_NEWER_THAN "${suites_program}"
   OR NOT "${suites_out}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  # Listing starts no window: the program is offscreen unless told otherwise.
  execute_process(COMMAND "${suites_program}" --gtest_list_tests
                  WORKING_DIRECTORY "${suites_dir}" TIMEOUT 60
                  OUTPUT_VARIABLE listed ERROR_VARIABLE listed_errors RESULT_VARIABLE listed_rc)
  if(NOT listed_rc EQUAL 0)
    message(FATAL_ERROR "Cannot list the tests of ${suites_program} (${listed_rc}):\n${listed}${listed_errors}")
  endif()
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" lines "${listed}")
  set(script "")
  foreach(line IN LISTS lines)
    # Suites stand at the start of a line ("Suite." or "Suite.  # TypeParam = ..."), cases below.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${suites_name}/${suite}")
      set(cost "")
      foreach(entry IN LISTS suites_costs)
        if(entry MATCHES "^${suite}=([0-9]+)$")
          set(cost " COST ${CMAKE_MATCH_1}")
        endif()
      endforeach()
      string(APPEND script
        "add_test([==[${name}]==] [==[${suites_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${suites_dir}]==] "
        "ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${suites_timeout}${cost})\n")
    endif()
  endforeach()
  if(script STREQUAL "")
    message(FATAL_ERROR "${suites_program} lists no tests")
  endif()
  file(WRITE "${suites_out}" "${script}")
endif()
include("${suites_out}")
