# Fails when the kit or an area keeps a mutable value in a static of a function or a class: a
# cache or a memo there is one nobody can empty, bound or reset between tests. What the views keep
# beyond a widget is a kind of platform::KeptCaches (`KeptCaches::shared().of<Kind>()`), which the
# look and the tests empty without naming it. Constants (`static const`, `static constexpr`) and
# static member functions are no such value; a pool of worker threads is none either. A declaration
# is read on the line it starts on, and only an indented one (inside a function or a class). Run by
# the test suite.
#
#   cmake -DSRC_DIR=<src> [-DFOLDERS=<folder;...>] -P CheckFunctionStatics.cmake

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)
if(NOT DEFINED FOLDERS)
  set(FOLDERS ui features)
endif()

# The statics that are no cache of the views, as they stand (without their semicolon), wherever
# they are.
set(allowed
  # Whether the application's direction already follows the language: set once, never emptied.
  "static bool following = false"
  # The live wallet pictures and their bytes: each picture enters and leaves with its widget.
  "static HeldPictures held"
  # The readers the cards area installs; the tests put them back with the other registries.
  "static Readers installed"
  # How many times the system's fonts changed.
  "static std::atomic<int> generation{0}"
  # What fonts give (a font, a width, a line's height, a line's layout), one table per thread that
  # paints, so no other thread can empty it; each is bounded and starts again when the system's
  # fonts change.
  "thread_local paint::FontsMemo<KitFontKey, QFont, 256> fonts"
  "thread_local FontsMemo<MeasuredText, double, 4096> widths"
  "thread_local FontsMemo<MeasuredText, LineExtent, 4096> extents"
  "thread_local FontsMemo<KeptTextKey, std::shared_ptr<KeptText>, 2048> texts"
  # The charts' pictures, one store per thread that draws charts, bounded by its bytes.
  "thread_local ChartLayerStore store(kSharedByteBudget, kSharedCapacity)"
)

# A parameter list as a function's starts: empty, on the lines below, or a type and a name
# (`const X& x`, `int n`).
set(type "(const[ \t]+)?[A-Za-z_][A-Za-z_0-9:]*(<[^()]*>)?[&*]*")
set(parameters "^\\(([ \t]*\\)|${type}[ \t]+[&*]*[A-Za-z_])")

set(found "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/${folder}/*.cpp" "${SRC_DIR}/${folder}/*.h")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${SRC_DIR}/${source} lines REGEX "^[ \t]+(static|thread_local)[ \t]")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" shown)
      string(REGEX REPLACE " *//.*" "" statement "${shown}")
      string(REGEX REPLACE ";$" "" statement "${statement}")
      if(statement MATCHES "^((static|thread_local|inline)[ \t]+)+(const|constexpr|constinit)[ \t]")
        continue()
      endif()
      # A function: its name comes before its first parenthesis, which opens its parameters.
      string(REGEX MATCH "^[^=({]*[A-Za-z_0-9>][ \t&*]*[A-Za-z_][A-Za-z_0-9]*[ \t]*\\(.*" declared "${statement}")
      if(NOT declared STREQUAL "")
        string(REGEX MATCH "\\(.*" rest "${statement}")
        if(rest MATCHES "${parameters}" OR rest MATCHES "^\\([ \t]*$")
          continue()
        endif()
      endif()
      if(statement MATCHES "AppLifetimePool[ \t]")
        continue()
      endif()
      if("${statement}" IN_LIST allowed)
        continue()
      endif()
      string(APPEND found "  ${source}: ${shown}\n")
    endforeach()
  endforeach()
endforeach()

if(NOT found STREQUAL "")
  message(FATAL_ERROR "A static of a function or a class keeps a mutable value (make it a kind of "
                      "platform::KeptCaches, or a constant):\n\n${found}\n")
endif()
