# Precompiled headers: one for the libraries and programs, one for the test programs, each built
# once and reused by every target. A header of its own per target cost more to build (about ten
# seconds each) than it saved in a target of one or two unity batches, and most targets are that
# small. Reusing one is sound because the headers in it are QtCore's, the standard library's and
# GoogleTest's, which no target's own definitions (the Qt module macros, the layers') change; GCC
# checks that (-Winvalid-pch) and would fall back to reading the headers.
set(PENNROOK_PCH_HEADERS <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap> <QtCore/QObject>
    <QtCore/QDateTime> <QtCore/QByteArray> <optional> <expected> <vector> <memory> <functional>)
add_library(pennrook_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp)
target_link_libraries(pennrook_pch PRIVATE Qt6::Core)
target_compile_options(pennrook_pch PRIVATE -pthread)   # as every target has it (its _REENTRANT must match)
target_precompile_headers(pennrook_pch PRIVATE ${PENNROOK_PCH_HEADERS})
set_target_properties(pennrook_pch PROPERTIES AUTOMOC OFF)
# The targets that draw (the kit, the areas, the programs with windows) parse Qt Gui's and Qt
# Widgets' common headers in every batch as well: a second header holds those too. It is kept from
# the layers below the kit, which must not see them.
set(PENNROOK_WIDGETS_PCH_HEADERS ${PENNROOK_PCH_HEADERS}
    <QtGui/QPainter> <QtGui/QPainterPath> <QtGui/QFontMetrics> <QtGui/QTextLayout> <QtGui/QImage>
    <QtGui/QPixmap> <QtGui/QIcon> <QtGui/QGuiApplication> <QtGui/QKeyEvent> <QtGui/QMouseEvent>
    <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QLabel> <QtWidgets/QBoxLayout>
    <QtWidgets/QGridLayout> <QtWidgets/QPushButton> <QtWidgets/QToolButton> <QtWidgets/QScrollArea>
    <QtWidgets/QScrollBar> <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QComboBox>
    <QtWidgets/QStyleOption> <QtWidgets/QAbstractItemView> <QtWidgets/QDialog> <QtWidgets/QFrame>)
add_library(pennrook_widgets_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp)
target_link_libraries(pennrook_widgets_pch PRIVATE Qt6::Widgets)
target_compile_options(pennrook_widgets_pch PRIVATE -pthread)
target_precompile_headers(pennrook_widgets_pch PRIVATE ${PENNROOK_WIDGETS_PCH_HEADERS})
set_target_properties(pennrook_widgets_pch PROPERTIES AUTOMOC OFF)
# `pennrook_pch(target)`, or `pennrook_pch(target WIDGETS)` for a target that draws. A layer that
# links Qt Widgets, or a layer that draws, draws too (see pennrook_layer).
function(pennrook_pch target)
  cmake_parse_arguments(P "WIDGETS" "" "" ${ARGN})
  if(P_WIDGETS)
    target_precompile_headers(${target} REUSE_FROM pennrook_widgets_pch)
    set_property(GLOBAL APPEND PROPERTY PENNROOK_DRAWING_TARGETS ${target})
  else()
    target_precompile_headers(${target} REUSE_FROM pennrook_pch)
  endif()
  target_compile_options(${target} PRIVATE -pthread)
endfunction()

# The test, benchmark and fuzz programs and the tools beside the app are compiled without debug
# information in a debug build: a failing check names its file and line by itself, and the app's
# own layers keep theirs for the app's programs, where a backtrace leads. These programs are linked
# without the layers' too: it would be a copy of the same lines in each of some sixty programs, most
# of the build folder (a backtrace in one still names its functions). PENNROOK_FULL_DEBUG_INFO=ON
# gives them the full.
function(pennrook_no_debug_info target)
  if(NOT PENNROOK_FULL_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g0>)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE $<$<CONFIG:Debug>:LINKER:--strip-debug>)
    endif()
  endif()
endfunction()

# A test program, and a fuzz target replaying its inputs, is linked without a symbol table as well in
# a debug build: half of each program is the names of the layers' functions, the same names in some
# seventy programs. A failing check names its file and line by itself, a replay the input it read;
# PENNROOK_FULL_DEBUG_INFO=ON keeps the names (and everything else) for a session in the debugger.
function(pennrook_test_program_unnamed target)
  if(NOT PENNROOK_FULL_DEBUG_INFO)
    target_link_options(${target} PRIVATE $<$<CONFIG:Debug>:LINKER:--strip-all>)
  endif()
endfunction()

# Compiles the target's sources in unity batches (see the top-level list).
function(pennrook_unity target)
  if(PENNROOK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PENNROOK_UNITY_BATCH})
  endif()
endfunction()

# With globbed sources, moc's scan is not rerun when a file is added (its Ninja depfile lists only
# the files it saw), so a new `#include "X.moc"` would fail in an existing build folder. When the
# source list changes at configure time, the scan's stamp is removed so that it runs again.
function(pennrook_autogen_tracks_sources target)
  string(REPLACE ";" "\n" listing "${ARGN}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${stamp})
    file(READ ${stamp} previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE ${stamp} "${listing}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# Each layer's headers are reached through an include root of its own: a folder in the build tree
# holding one link, named as the layer's path below src/ ("model", "locale"), to the layer's
# sources. A layer publishes only its own root, so a file sees the headers of its own layer and of
# the layers it links, and nothing above: an upward include fails to compile.
function(pennrook_layer_include_root name dir out)
  file(RELATIVE_PATH rel ${PENNROOK_SRC_DIR} ${dir})
  set(root ${CMAKE_BINARY_DIR}/layer-include/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${rel})
    file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# One static library per layer. Sources are collected from the layer's folder, so adding a file
# needs no edit here; a folder that is a layer of its own is left out with EXCLUDE.
#
#   pennrook_layer(NAME model DIR ${CMAKE_CURRENT_SOURCE_DIR}/model LINKS pennrook_platform ...)
#
# A layer with no sources yet is an interface library carrying its links, so the layers above can
# already name it.
function(pennrook_layer)
  cmake_parse_arguments(L "" "NAME;DIR" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${L_DIR}/*.cpp" "${L_DIR}/*.h")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${L_DIR}/${ex}/")
  endforeach()
  set(target pennrook_${L_NAME})
  pennrook_layer_include_root(${L_NAME} ${L_DIR} include_root)
  get_property(drawing GLOBAL PROPERTY PENNROOK_DRAWING_TARGETS)
  set(draws "")
  foreach(link IN LISTS L_LINKS)
    if(link STREQUAL "Qt6::Widgets" OR link IN_LIST drawing)
      set(draws WIDGETS)
    endif()
  endforeach()
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC ${sources})
    pennrook_autogen_tracks_sources(${target} ${sources})
    target_include_directories(${target} PUBLIC ${include_root})
    target_link_libraries(${target} PUBLIC ${L_LINKS})
    pennrook_pch(${target} ${draws})
    pennrook_unity(${target})
  else()
    add_library(${target} INTERFACE)
    if(draws)
      set_property(GLOBAL APPEND PROPERTY PENNROOK_DRAWING_TARGETS ${target})
    endif()
    target_include_directories(${target} INTERFACE ${include_root})
    target_link_libraries(${target} INTERFACE ${L_LINKS})
  endif()
  add_library(Pennrook::${L_NAME} ALIAS ${target})
endfunction()

set(PENNROOK_TESTS_SUPPORT_DIR ${CMAKE_SOURCE_DIR}/tests/support)
set(PENNROOK_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)

# Every test file in tests/<layer>/ goes into one test program per layer; each suite is a CTest test.
function(pennrook_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "LINKS;EXCLUDE;EXTRA_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${T_DIR}/*.cpp" "${T_DIR}/*.h")
  # Tests of a program's own folder that share the layer's test program.
  foreach(extra IN LISTS T_EXTRA_DIRS)
    file(GLOB_RECURSE extra_sources CONFIGURE_DEPENDS "${extra}/*.cpp" "${extra}/*.h")
    list(APPEND sources ${extra_sources})
  endforeach()
  foreach(ex IN LISTS T_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${T_DIR}/${ex}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  set(target tests_${T_NAME})
  # The keepers of shared state are compiled with each program's own include roots (see the file).
  add_executable(${target} ${sources} ${PENNROOK_TESTS_SUPPORT_DIR}/layers/SharedStateKeepers.cpp)
  pennrook_autogen_tracks_sources(${target} ${sources})
  target_link_libraries(${target} PRIVATE pennrook_testsupport ${T_LINKS})
  target_precompile_headers(${target} REUSE_FROM pennrook_test_pch)
  pennrook_unity(${target})
  pennrook_no_debug_info(${target})
  pennrook_test_program_unnamed(${target})
  pennrook_test_suites(${target} ${T_NAME})
endfunction()

# One CTest test per suite of a test program, listed when the tests run (cmake/TestSuites.cmake),
# so adding a case needs no new configure. The suites that take longest are started first: a cold
# run has no timings of its own to order by.
set(PENNROOK_LONG_TEST_SUITES CrashLoop=120 CacheJournalChangedByteTest=50 CacheJournalTornRecordTest=40 TwoClients=20
    SessionStoreTest=15 CacheJournalTest=10
    CardInspectorTest=15 StatementReview=12)
function(pennrook_test_suites target name)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(suites_program [==[$<TARGET_FILE:${target}>]==])
set(suites_name [==[${name}]==])
set(suites_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(suites_out [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])
set(suites_timeout 300)
set(suites_costs [==[${PENNROOK_LONG_TEST_SUITES}]==])
include([==[${PENNROOK_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
