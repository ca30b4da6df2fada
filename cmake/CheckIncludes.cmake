# Fails when a source file reaches past its layer in a way the include roots cannot stop:
# - a header included through a path that climbs out of its folder ("../app/AppModel.h"). Layers see
#   each other only through their include roots, so such a path is the one way left to reach a
#   layer above;
# - an area including another area's header ("features/transactions/…" from features/cards/), or
#   the kit or settings including any area's: what areas share lives in the kit, and what one lends
#   another (or settings) goes through the registry;
# - anything but the app and the program including the whole app in one type ("app/AppActions.h"):
#   views, the kit, settings and the widget export take the interfaces they call;
# - the widget kit below the page kit including the page kit ("ui/page/…" from ui/controls/): the
#   page kit is a target above it, so the header compiles but the program would not link;
# - a folder of the model including another that the table below does not give it. The model is one
#   target, so only this check keeps its folders in layers: the document and the calendar at the
#   bottom, each area over the folders it names, and no two folders leaning on each other.
# Run by the test suite.
#
#   cmake -DSRC_DIR=<src> [-DMODEL_FOLDERS=<table>] -P CheckIncludes.cmake

cmake_policy(SET CMP0057 NEW)  # if(IN_LIST) in script mode

# What each folder of src/model/ may include besides itself, from the bottom up; a folder names
# only folders above it in this list. A piece that two areas need moves down (into document/,
# calendar/ or the lower of the two) rather than becoming an edge both ways.
set(model_folders
  "calendar:"
  "household:"
  "document: calendar"
  "categories: document"
  "loans: calendar document"
  "rewards: calendar document"
  "wallet: document"
  "assets: calendar document categories"
  "goals: document categories"
  "spending: calendar document rewards"
  "bills: calendar document categories loans spending"
  "currency: calendar document assets"
  "budgets: calendar document categories spending"
  "transactions: calendar document categories rewards assets spending"
  "capture: calendar document currency"
  "reminders: calendar document categories loans rewards bills spending budgets"
  "statistics: calendar document categories spending budgets"
  "tray: calendar document bills spending budgets"
  "cards: calendar document categories rewards assets spending currency transactions"
  "importing: calendar document wallet capture"
  "admin: calendar document"
  "sync: calendar document loans assets categories bills")

# The test suite hands in a table of its own to see an out-of-order one refused.
if(DEFINED MODEL_FOLDERS)
  set(model_folders ${MODEL_FOLDERS})
endif()

# The table itself must keep its order: a folder may name only folders listed before it, so the
# folders can never depend on one another in a circle.
set(model_listed "")
set(model_table_faults "")
foreach(row IN LISTS model_folders)
  string(REGEX MATCH "^([a-z_]+):(.*)$" matched "${row}")
  set(folder ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[a-z_]+" below "${CMAKE_MATCH_2}")
  set(model_allows_${folder} ${below})
  foreach(b IN LISTS below)
    if(NOT b IN_LIST model_listed)
      string(APPEND model_table_faults "  ${folder} names ${b}, which is not listed before it\n")
    endif()
  endforeach()
  list(APPEND model_listed ${folder})
endforeach()
if(model_table_faults)
  message(FATAL_ERROR "The model's folder table is out of order:\n${model_table_faults}")
endif()

file(GLOB_RECURSE files "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
set(found "")
set(model_found "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel ${SRC_DIR} ${f})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
  foreach(line IN LISTS lines)
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
  if(NOT rel MATCHES "^(app|program)/")
    file(STRINGS ${f} whole_app_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/AppActions\\.h[\">]")
    foreach(line IN LISTS whole_app_lines)
      string(APPEND found "  ${rel}: ${line}\n")
    endforeach()
  endif()
  if(rel MATCHES "^ui/" AND NOT rel MATCHES "^ui/page/")
    file(STRINGS ${f} kit_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/page/")
    foreach(line IN LISTS kit_lines)
      string(APPEND found "  ${rel}: ${line}\n")
    endforeach()
  endif()
  if(rel MATCHES "^model/")
    set(own_folder "")
    if(rel MATCHES "^model/([^/]+)/")
      set(own_folder ${CMAKE_MATCH_1})
    endif()
    file(STRINGS ${f} model_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]model/")
    foreach(line IN LISTS model_lines)
      string(REGEX MATCH "model/([^/\">]+)/" reached "${line}")
      set(to ${CMAKE_MATCH_1})
      if(NOT reached)
        set(to "(the model's top)")
      endif()
      if(NOT to STREQUAL own_folder AND NOT to IN_LIST model_allows_${own_folder})
        string(APPEND model_found "  ${rel}: ${line}\n")
      endif()
    endforeach()
    continue()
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
set(report "")
if(found)
  string(APPEND report "Includes past the layer (include through the layer's root; an area reaches another "
                       "only through the kit or the registry):\n${found}")
endif()
if(model_found)
  if(report)
    string(APPEND report "\n")
  endif()
  string(APPEND report "Includes between folders of the model that its table does not allow (move the shared "
                       "piece down, or add the edge to the table in cmake/CheckIncludes.cmake):\n${model_found}")
endif()
if(report)
  message(FATAL_ERROR "${report}")
endif()
