# Fails when view code in the folders below spells a colour in hex or a corner radius as a number:
# colours and radii come from the design tokens (ui/DesignTokens.h, ui/tokens/), where the kit's
# colours, the named hues, the corner scale and the areas' own corners are named, so that one look
# has one name. The token definitions themselves (ui/DesignTokens.*, ui/Accent.*, ui/tokens/) are
# not read. Run by the test suite.
#
# A hex colour is a "#RGB", "#RRGGBB" or "#AARRGGBB" text or one in a style sheet, or a QColor (or
# qRgb) given a 0x number.
# A corner radius is given in any of these ways, each of them read:
# - the radius argument of a rounded shape's call: QPainter::drawRoundedRect and
#   QPainterPath::addRoundedRect, and every function declared in these folders (a header's or a
#   source's own) with a parameter of a floating or whole number type whose name ends in "radius"
#   (the kit's continuousRect, fillRounded, strokeInside, IconTile, ..., an area's own boxes);
# - what a function named for a radius returns (a button's shapeRadius() override, written in its
#   class or apart, on one line or several);
# - a name ending in "radius" set to a number: assigned, braced, a member's initialiser or a
#   setter's argument (m_radius(8), setCornerRadius(8)), or a parameter's default argument;
# - a style sheet's border-radius.
# A name given in any of these places counts as what it is set to in the same file (a constant,
# a local: "constexpr double kCorner = 8" then continuousRect(r, kCorner)). As for the layout
# sizes, names that come from elsewhere (digits in them included) and factors (a side / 2,
# 0.3 * size) are no literals, and 0 stays 0. A shadow's blur radius is no corner.
#
#   cmake -DSRC_DIR=<src> [-DFOLDERS=<folder;...>] -P CheckColoursAndCorners.cmake

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode
cmake_policy(SET CMP0007 NEW)  # a list keeps its empty elements (the empty lines between statements)
cmake_policy(SET CMP0054 NEW)  # a quoted "(" in if() is a text, not a parenthesis

get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)
if(NOT DEFINED FOLDERS)
  set(FOLDERS ui features settings widgetexport)
endif()

# Colours that are content, not looks: the file and the line as it stands, without its semicolon.
set(allowed
  # A brand's own colour behind its artwork, in the icon's rules for the brands it treats apart
  # (beside the catalogue's own backgrounds).
  "ui/page/BillBrandIcon.cpp|if (brand.id == u\"spotify\") return QColor(QStringLiteral(\"#121212\"))"
)

set(h "[0-9A-Fa-f]")
set(hex3 "${h}${h}${h}")
set(hex6 "${hex3}${hex3}")
set(hexText "\"#(${hex6}${h}${h}|${hex6}|${hex3})\"")
set(hexNumber "(QColor|fromRgba?|qRgba?) *\\([^;]*0[xX]${h}")
set(hexSheet ": *#${hex3}")  # a style sheet's colour
string(ASCII 1 semicolon)

# Names and factors are no literals; what is left of a number that is not all zeros is.
function(is_literal text out)
  string(REGEX REPLACE "[A-Za-z_][A-Za-z_0-9]*" "x" rest "${text}")
  string(REGEX REPLACE "[0-9.]+ *\\*|[*/] *[0-9.]+" "x" rest "${rest}")
  if(rest MATCHES "[1-9]")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether a radius given as `text` is a number spelt out: a literal, or a plain name that this
# file (`statements`, a semicolon held as ${semicolon}) sets to a number as a constant or a local
# (one worked out from other figures, a point's reach from its area, is no spelt radius).
function(radius_literal text out)
  is_literal("${text}" spelt)
  string(STRIP "${text}" name)
  if(NOT spelt AND name MATCHES "^[A-Za-z_][A-Za-z_0-9]*$"
     AND statements MATCHES "(const|constexpr|double|qreal|float|int|auto)[^${semicolon}=(){}]*[^A-Za-z_0-9.>:]${name} *(=|{) *([-+]?[0-9.]+[fF]?) *[${semicolon},}]")
    is_literal("${CMAKE_MATCH_3}" spelt)
  endif()
  set(${out} ${spelt} PARENT_SCOPE)
endfunction()

# The text of the block whose opening brace ends just before `text`, without its closing brace.
function(block_body text out)
  set(depth 1)
  set(body "")
  set(rest "${text}")
  while(depth GREATER 0)
    string(REGEX MATCH "^[^{}]*[{}]" run "${rest}")
    if(run STREQUAL "")
      break()
    endif()
    string(LENGTH "${run}" length)
    string(SUBSTRING "${rest}" ${length} -1 rest)
    if(run MATCHES "{$")
      math(EXPR depth "${depth} + 1")
    else()
      math(EXPR depth "${depth} - 1")
    endif()
    string(APPEND body "${run}")
  endwhile()
  string(REGEX REPLACE "}$" "" body "${body}")
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

# The top-level arguments of a call whose text starts just after its opening parenthesis. The text
# is read in runs between brackets and commas; every bracket counts alike, so each is read as a
# parenthesis (a list element must not hold an open square bracket, and only digits matter after).
function(call_arguments text out)
  string(REGEX REPLACE "[[{]" "(" text "${text}")
  string(REGEX REPLACE "[]}]" ")" text "${text}")
  string(REGEX MATCHALL "[^(),]+|[(),]" runs "${text}")
  set(depth 0)
  set(current "")
  set(arguments "")
  foreach(run IN LISTS runs)
    if(run STREQUAL "(")
      math(EXPR depth "${depth} + 1")
    elseif(run STREQUAL ")")
      if(depth EQUAL 0)
        break()
      endif()
      math(EXPR depth "${depth} - 1")
    elseif(run STREQUAL "," AND depth EQUAL 0)
      list(APPEND arguments "${current}")
      set(current "")
      continue()
    endif()
    string(APPEND current "${run}")
  endforeach()
  list(APPEND arguments "${current}")
  set(${out} "${arguments}" PARENT_SCOPE)
endfunction()

# The rounded shapes' calls: a name and the places (from 1) of its radius arguments. Qt's own take
# the radius twice, after a rectangle or after its four numbers.
set(shapes "drawRoundedRect:2,3" "addRoundedRect:2,3")
set(headerFolders ${FOLDERS})
if(IS_DIRECTORY ${SRC_DIR}/ui)
  list(APPEND headerFolders ui)
endif()
list(REMOVE_DUPLICATES headerFolders)
set(radiusParameter "(double|qreal|float|int) +([A-Za-z_0-9]*[Rr]adius)[,) =]")
set(declarationPattern "[A-Za-z_][A-Za-z_0-9]*\\([^();{}]*${radiusParameter}")
foreach(folder IN LISTS headerFolders)
  file(GLOB_RECURSE headers RELATIVE ${SRC_DIR} "${SRC_DIR}/${folder}/*.h" "${SRC_DIR}/${folder}/*.cpp")
  foreach(header IN LISTS headers)
    file(READ ${SRC_DIR}/${header} declared)
    if(NOT declared MATCHES "${radiusParameter}")
      continue()
    endif()
    string(REGEX REPLACE "//[^\n]*" "" declared "${declared}")
    string(REGEX MATCHALL "${declarationPattern}" declarations "${declared}")
    foreach(declaration IN LISTS declarations)
      string(REGEX MATCH "^([A-Za-z_][A-Za-z_0-9]*)\\(([^();{}]*)${radiusParameter}" found "${declaration}")
      set(name "${CMAKE_MATCH_1}")
      set(before "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_4 MATCHES "[Bb]lur")
        continue()
      endif()
      # Commas inside a template's brackets part no parameters.
      while(before MATCHES "<[^<>]*>")
        string(REGEX REPLACE "<[^<>]*>" "T" before "${before}")
      endwhile()
      string(REGEX REPLACE "[^,]" "" commas "${before}")
      string(LENGTH "${commas}" place)
      math(EXPR place "${place} + 1")
      list(APPEND shapes "${name}:${place}")
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES shapes)
set(names "")
foreach(shape IN LISTS shapes)
  string(REGEX REPLACE ":.*" "" name "${shape}")
  list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
string(REPLACE ";" "|" namePattern "${names}")

set(colours "")
set(corners "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} "${SRC_DIR}/${folder}/*.cpp" "${SRC_DIR}/${folder}/*.h")
  list(SORT sources)
  foreach(source IN LISTS sources)
    if(source MATCHES "^ui/(DesignTokens|Accent)\\.|^ui/tokens/")
      continue()
    endif()

    # Hex colours, line by line (a line's semicolons held apart, so that it stays one line).
    file(READ ${SRC_DIR}/${source} text)
    string(REPLACE ";" "${semicolon}" text "${text}")
    set(lines "")
    if(text MATCHES "#${hex3}|0[xX]${h}")
      string(REPLACE "\n" ";" lines "${text}")
    endif()
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#${hex3}|0[xX]${h}")
        continue()
      endif()
      string(REPLACE "${semicolon}" ";" line "${line}")
      string(REGEX REPLACE "//.*" "" code "${line}")
      if(NOT code MATCHES "${hexText}" AND NOT code MATCHES "${hexNumber}" AND NOT code MATCHES "${hexSheet}")
        continue()
      endif()
      string(STRIP "${line}" shown)
      string(REGEX REPLACE " *//.*" "" statement "${shown}")
      string(REGEX REPLACE ";$" "" statement "${statement}")
      if("${source}|${statement}" IN_LIST allowed)
        continue()
      endif()
      string(APPEND colours "  ${source}: ${shown}\n")
    endforeach()

    # Corners, statement piece by statement piece: a call's arguments are read on to the two
    # pieces after it, so that a radius on a line after the call's name is found too. Only the
    # pieces holding a rounded shape's call are visited: each is found from where the last ended.
    file(READ ${SRC_DIR}/${source} content)
    string(REGEX REPLACE "//[^\n]*" "" content "${content}")
    # The same text with its statements held apart by ${semicolon}, for what spans lines.
    string(REPLACE ";" "${semicolon}" statements "${content}")
    string(REPLACE ";" "\n" content "${content}")
    set(remaining "${content}")
    while(remaining MATCHES "(^|\n)(([^\n]*[^A-Za-z_0-9\n])?(${namePattern})\\([^\n]*)")
      set(found "${CMAKE_MATCH_0}")
      set(piece "${CMAKE_MATCH_2}")
      string(FIND "${remaining}" "${found}" at)
      string(LENGTH "${found}" length)
      math(EXPR at "${at} + ${length}")
      string(SUBSTRING "${remaining}" ${at} -1 remaining)
      string(REGEX MATCH "^(\n[^\n]*)?(\n[^\n]*)?" after "${remaining}")
      set(literal FALSE)
      set(rest "${piece}")
      while(rest MATCHES "(^|[^A-Za-z_0-9])(${namePattern})\\((.*)$")
        set(name "${CMAKE_MATCH_2}")
        set(rest "${CMAKE_MATCH_3}")
        call_arguments("${rest}${after}" arguments)
        list(LENGTH arguments count)
        set(places "")
        foreach(shape IN LISTS shapes)
          if(shape MATCHES "^${name}:(.*)")
            string(REPLACE "," ";" more "${CMAKE_MATCH_1}")
            list(APPEND places ${more})
          endif()
        endforeach()
        # Qt's calls with the rectangle as four numbers.
        if(name MATCHES "^(drawRoundedRect|addRoundedRect)$" AND count GREATER_EQUAL 6)
          set(places 5 6)
        endif()
        foreach(place IN LISTS places)
          if(place GREATER count)
            continue()
          endif()
          math(EXPR argument "${place} - 1")
          list(GET arguments ${argument} argument)
          # A declaration's parameter is no call's argument (its default is read below).
          if(argument MATCHES "^[ \n]*[A-Za-z_][A-Za-z_0-9:<>]*[ \n&*]+[A-Za-z_][A-Za-z_0-9]*[ \n]*(=|$)")
            continue()
          endif()
          radius_literal("${argument}" spelt)
          if(spelt)
            set(literal TRUE)
          endif()
        endforeach()
      endwhile()
      if(literal)
        string(STRIP "${piece}" shown)
        string(APPEND corners "  ${source}: ${shown}\n")
      endif()
    endwhile()

    # A name ending in "radius" set to a number (a default argument too), and a style sheet's
    # rounded corners.
    string(REGEX MATCHALL "[A-Za-z_0-9]*[Rr]adius *(=|{) *[0-9.]+ *[\n,})]" settings "${content}")
    foreach(setting IN LISTS settings)
      string(REGEX REPLACE "^.*(=|{)" "" value "${setting}")
      string(REGEX REPLACE "[\n,}) ]+$" "" value "${value}")
      is_literal("${value}" spelt)
      if(spelt)
        string(REGEX REPLACE "[\n,}) ]+$" "" shown "${setting}")
        string(APPEND corners "  ${source}: ${shown}\n")
      endif()
    endforeach()
    if(statements MATCHES "[Rr]adius *\\(")
      # A name ending in "radius" given a number in parentheses: a member's initialiser, a setter.
      string(REGEX MATCHALL "[A-Za-z_0-9]*[Rr]adius *\\([^()${semicolon}]*\\)" given "${statements}")
      foreach(call IN LISTS given)
        if(call MATCHES "[Bb]lur[A-Za-z_0-9]*[Rr]adius *\\(")
          continue()
        endif()
        string(REGEX REPLACE "^[^(]*\\(|\\)$" "" value "${call}")
        if(value STREQUAL "")
          continue()
        endif()
        radius_literal("${value}" spelt)
        if(spelt)
          string(APPEND corners "  ${source}: ${call}\n")
        endif()
      endforeach()
      # What a function named for a radius returns.
      set(remaining "${statements}")
      set(signature "([A-Za-z_][A-Za-z_0-9:]*[Rr]adius) *\\(([^()]*)\\)([ \n]*(const|override|final|noexcept))*[ \n]*{")
      while(remaining MATCHES "${signature}")
        set(found "${CMAKE_MATCH_0}")
        string(FIND "${remaining}" "${found}" at)
        string(LENGTH "${found}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${remaining}" ${at} -1 remaining)
        block_body("${remaining}" body)
        string(REGEX MATCHALL "(^|[^A-Za-z_0-9])return[^A-Za-z_0-9${semicolon}][^${semicolon}]*" returns "${body}")
        foreach(returned IN LISTS returns)
          string(REGEX REPLACE "^[^r]*return" "" value "${returned}")
          radius_literal("${value}" spelt)
          if(spelt)
            string(REGEX REPLACE "[ \n]*{$" "" head "${found}")
            string(REGEX REPLACE "[ \n]+" " " head "${head}")
            string(REGEX REPLACE "[ \n]+" " " value "${value}")
            string(STRIP "${value}" value)
            string(APPEND corners "  ${source}: ${head} returns ${value}\n")
          endif()
        endforeach()
      endwhile()
    endif()
    string(REGEX MATCHALL "border-radius: *[0-9.]+" sheets "${content}")
    foreach(sheet IN LISTS sheets)
      is_literal("${sheet}" spelt)
      if(spelt)
        string(APPEND corners "  ${source}: ${sheet}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

set(failures "")
if(NOT colours STREQUAL "")
  string(APPEND failures "A view spells a colour in hex (name it in the design tokens):\n${colours}")
endif()
if(NOT corners STREQUAL "")
  if(NOT failures STREQUAL "")
    string(APPEND failures "\n")
  endif()
  string(APPEND failures "A view spells a corner radius (name it in the design tokens):\n${corners}")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
