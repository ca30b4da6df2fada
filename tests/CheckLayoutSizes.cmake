# Fails when a layout call in the folders below sizes something with a literal number: margins,
# spacings, fixed, least and greatest sizes come from the design tokens (ui/DesignTokens.h and
# ui/tokens/), so that one measure has one name. 0 stays 0, and a factor (2 * a token, a token / 2)
# is no size. A call is read on the line it starts on. Text sizes too: the size a `kitFont` call
# is given comes from the type scale or a token named for its role. And outside ui/ a row of two
# cards (the kit's Columns) is one of the area's tokens, never spelt in place. Run by the test suite.
#
#   cmake -DSRC_DIR=<src> [-DFOLDERS=<folder;...>] -P CheckLayoutSizes.cmake

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)
if(NOT DEFINED FOLDERS)
  set(FOLDERS ui features/cards features/bills features/assets features/rewards features/loans features/budgets
      features/capture features/goals features/transactions features/networth features/shell features/categories
      features/statistics features/spending features/login features/tray features/currency features/admin settings
      widgetexport)
endif()

# Literals that are no design measure: the file and the line as it stands, without its semicolon.
set(allowed
  # A point of room for rounding a painted chip's size up.
  "features/cards/WalletStacks.cpp|setFixedSize(cardStatusChipSize(l).toSize() + QSize(1, 1))"
  # Room for the longest card number: a count of digits.
  "features/cards/SecureCardDetailsSheet.cpp|m_number->setMinimumWidth(QFontMetrics(m_number->font()).horizontalAdvance(QString(19, u'8')) + T::spacing::xl)"
  # A list fitted to its rows keeps a point of height while it has none (a height of 0 hides it).
  "features/transactions/TransactionsHistoryList.cpp|setFixedHeight(m ? std::max(m->totalHeight(), 1) : 1)"
  # A placed sheet is never bounded below a point.
  # A title that shrinks its text and then gives way to its neighbours down to a point.
  "features/admin/AdminUserInspector.cpp|titleLabel->setMinimumWidth(1)"
  "ui/entry/SheetPlacement.cpp|sheet->setMaximumSize(placed.size().expandedTo(QSize(1, 1)).boundedTo(sheet->maximumSize()))"
)

set(calls "setContentsMargins|setSpacing|addSpacing|setHorizontalSpacing|setVerticalSpacing|setFixedHeight|setFixedWidth|setFixedSize|setMinimumHeight|setMinimumWidth|setMinimumSize|setMaximumHeight|setMaximumWidth|setMaximumSize")

set(found "")
set(fonts "")
set(rows "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/${folder}/*.cpp" "${SRC_DIR}/${folder}/*.h")
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS ${SRC_DIR}/${source} lines REGEX "(${calls})\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "//.*" "" code "${line}")
      string(REGEX MATCH "(${calls})\\(.*" call "${code}")
      if(call STREQUAL "")
        continue()
      endif()
      # Names (digits in them included) and factors are no literal sizes; what is left of a number
      # that is not all zeros is.
      string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*" "x" rest "${call}")
      string(REGEX REPLACE "[0-9.]+ *\\*|[*/] *[0-9.]+" "x" rest "${rest}")
      if(NOT rest MATCHES "[1-9]")
        continue()
      endif()
      # A wrapping flow's least height of 1, so that a box layout does not reserve every item on a
      # line of its own, is no size either.
      if(call MATCHES "^setMinimumHeight\\(1\\)")
        continue()
      endif()
      string(STRIP "${line}" shown)
      string(REGEX REPLACE " *//.*" "" statement "${shown}")
      string(REGEX REPLACE ";$" "" statement "${statement}")
      if("${source}|${statement}" IN_LIST allowed)
        continue()
      endif()
      string(APPEND found "  ${source}: ${shown}\n")
    endforeach()

    # The first argument of each kitFont call on a line (one level of parentheses inside it), read
    # the same way: names and factors are no literal sizes.
    file(STRINGS ${SRC_DIR}/${source} lines REGEX "kitFont\\(")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "//.*" "" code "${line}")
      set(literal FALSE)
      while(code MATCHES "(^|[^A-Za-z_0-9])kitFont\\((.*)")
        set(code "${CMAKE_MATCH_2}")
        string(REGEX MATCH "^([^,()]|\\([^()]*\\))*" size "${code}")
        string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*" "x" rest "${size}")
        string(REGEX REPLACE "[0-9.]+ *\\*|[*/] *[0-9.]+" "x" rest "${rest}")
        # A count compared to choose between sizes (length <= 2 ? a : b) is no size either.
        string(REGEX REPLACE "[<>=!]=? *[0-9.]+" "x" rest "${rest}")
        if(rest MATCHES "[1-9]")
          set(literal TRUE)
        endif()
      endwhile()
      if(literal)
        string(STRIP "${line}" shown)
        string(APPEND fonts "  ${source}: ${shown}\n")
      endif()
    endforeach()

    # A row of two cards spelt in an area: its opening line carries a number.
    if(NOT folder MATCHES "^ui(/|$)")
      file(STRINGS ${SRC_DIR}/${source} lines REGEX "ColumnsParams *{")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "//.*" "" code "${line}")
        string(REGEX MATCH "ColumnsParams *{.*" params "${code}")
        string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*" "x" rest "${params}")
        if(rest MATCHES "[1-9]")
          string(STRIP "${line}" shown)
          string(APPEND rows "  ${source}: ${shown}\n")
        endif()
      endforeach()
    endif()
  endforeach()
endforeach()

# Adds one kind of fault, under its heading, to what the check reports.
set(failures "")
macro(report heading places)
  if(NOT "${${places}}" STREQUAL "")
    if(NOT failures STREQUAL "")
      string(APPEND failures "\n")
    endif()
    string(APPEND failures "${heading}:\n${${places}}")
  endif()
endmacro()
report("A layout call takes a literal size (name it in the design tokens)" found)
report("A text takes a literal size (use the type scale or name it in the design tokens)" fonts)
report("A row of two cards is spelt in place (name it in the area's design tokens)" rows)
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
