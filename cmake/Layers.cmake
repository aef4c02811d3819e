# The floors of the program, what each links to and the folders each may
# include from. A file's floor is its folder below src/ (a win/ folder is a
# floor of its own, but src/platform/win and src/platform/posix belong to the
# platform); cli/ is the command-line shell. An include "folder/..." of a
# floor the file's floor does not reach fails the build, so a lower floor
# cannot reach up.
#
# Included by the top CMakeLists.txt: checks the tree at configure time and
# adds the target vel_layer_check that checks it again in every build. Run as
#   cmake -DVEL_LAYERS_ROOT=DIR [-DVEL_LAYERS_DOC=FILE] -P cmake/Layers.cmake
# it checks the tree at DIR (scripts/check-style.sh runs it on a fixture too)
# and the floor table of FILE.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# The floors, lowest first, and the one place they are written: a floor's
# name is its folder below src/ (cli is the command-line shell), then its
# library ("-" for none), then the floors it links to (the settings record
# and the catalogue stand side by side on the base). What a floor may
# include is itself and everything it links to, directly or not; each
# library's link line is made from its row (vel_link_floor); the table in
# docs/ARCHITECTURE.md is checked against it (scripts/check-style.sh). The
# floors from res on exist only in the Windows builds.
set(vel_floor_table
  "platform      velplatform    -"
  "base          velbase        platform"
  "settings      velsettings    base"
  "catalogue     velcatalogue   base"
  "readers       velreaders     catalogue"
  "engine        velengine      readers"
  "references    velreferences  catalogue settings"
  "export        velexport      catalogue settings"
  "player        velplayer      references"
  "tree          veltree        engine export player"
  "listview      vellistview    engine export player"
  "cli           velcli         engine export player"
  "res           -              -"
  "ui            velui          platform"
  "engine/win    velenginewin   engine ui res"
  "export/win    velexportwin   export engine ui res"
  "tree/win      veltreewin     tree engine/win ui res"
  "listview/win  vellistviewwin listview engine/win ui res"
  "player/win    velplayerwin   player listview/win engine/win ui res"
  "app/win       velshell       tree/win listview/win player/win export/win engine/win ui res"
)

set(vel_floors "")
foreach(row IN LISTS vel_floor_table)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields floor library)
  if(fields STREQUAL "-")
    set(fields "")
  endif()
  set(allowed ${floor})
  foreach(link IN LISTS fields)
    if(NOT link IN_LIST vel_floors)
      message(FATAL_ERROR "layers: ${floor} links to ${link}, which is not a floor below it")
    endif()
    list(APPEND allowed ${vel_floor_${link}})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(vel_floor_${floor} ${allowed})
  set(vel_links_${floor} ${fields})
  set(vel_library_${floor} ${library})
  list(APPEND vel_floors ${floor})
endforeach()

# Links a floor's library to the libraries of the floors its row names, and
# to whatever else (system libraries) follows.
function(vel_link_floor floor)
  set(libraries "")
  foreach(link IN LISTS vel_links_${floor})
    if(NOT vel_library_${link} STREQUAL "-")
      list(APPEND libraries ${vel_library_${link}})
    endif()
  endforeach()
  target_link_libraries(${vel_library_${floor}} PUBLIC ${libraries} ${ARGN})
endfunction()

# The floor of a path below the root ("src/engine/win/X.cpp" is engine/win)
# or of an include ("engine/win/X.h"); empty for none.
function(vel_floor_of path out)
  set(floor "")
  if(path MATCHES "^cli/")
    set(floor cli)
  elseif(path MATCHES "^(src/)?platform/")
    set(floor platform)
  elseif(path MATCHES "^(src/)?([A-Za-z0-9_]+)/win/")
    set(floor ${CMAKE_MATCH_2}/win)
  elseif(path MATCHES "^(src/)?([A-Za-z0-9_]+)/")
    set(floor ${CMAKE_MATCH_2})
  endif()
  if(NOT floor IN_LIST vel_floors)
    set(floor "")
  endif()
  set(${out} "${floor}" PARENT_SCOPE)
endfunction()

# Sets out to one line for every include of root's sources that reaches a
# floor the file's floor may not include, and for every file of src/ that
# belongs to no floor.
function(vel_check_layers root out)
  file(GLOB_RECURSE sources RELATIVE ${root} ${root}/src/*.h ${root}/src/*.cpp ${root}/cli/*.h ${root}/cli/*.cpp)
  set(problems "")
  foreach(source IN LISTS sources)
    vel_floor_of(${source} floor)
    if("${floor}" STREQUAL "")
      # A file of src/ outside every floor would go unchecked, and so would
      # every include of it.
      if(source MATCHES "^src/")
        list(APPEND problems "${source} is in no floor")
      endif()
      continue()
    endif()
    file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      vel_floor_of(${included} target)
      if(NOT "${target}" STREQUAL "" AND NOT target IN_LIST vel_floor_${floor})
        list(APPEND problems "${source} (floor ${floor}) includes \"${included}\" of ${target}, a floor it may not include")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

# Sets out to one line for every difference between the floor table above
# and the table of floors in the document doc (a row "| `library` | `folder/`
# | `library`, ... or - | what it holds |" for each floor with a library).
function(vel_check_floor_document doc out)
  file(STRINGS ${doc} rows REGEX "^\\| `vel[a-z]+` \\|")
  set(problems "")
  set(documented "")
  foreach(row IN LISTS rows)
    string(REGEX MATCH "^\\| `([a-z]+)` \\| `([^`]+)` \\| ([^|]*)\\|" matched "${row}")
    if(NOT matched)
      list(APPEND problems "a row of the floor table is not \"| `library` | `folder/` | links | ...\": ${row}")
      continue()
    endif()
    set(library ${CMAKE_MATCH_1})
    set(folder ${CMAKE_MATCH_2})
    string(REGEX MATCHALL "`[a-z]+`" links "${CMAKE_MATCH_3}")
    string(REPLACE "`" "" links "${links}")
    list(APPEND documented ${library})
    set(floor "")
    foreach(candidate IN LISTS vel_floors)
      if(vel_library_${candidate} STREQUAL library)
        set(floor ${candidate})
      endif()
    endforeach()
    if(floor STREQUAL "")
      list(APPEND problems "${library} is documented but is not in the floor table")
      continue()
    endif()
    if(floor STREQUAL "cli")
      set(expected_folder "cli/")
    else()
      set(expected_folder "src/${floor}/")
    endif()
    if(NOT folder STREQUAL expected_folder)
      list(APPEND problems "${library}: the document says folder ${folder}, the table ${expected_folder}")
    endif()
    set(expected "")
    foreach(link IN LISTS vel_links_${floor})
      if(NOT vel_library_${link} STREQUAL "-")
        list(APPEND expected ${vel_library_${link}})
      endif()
    endforeach()
    list(SORT expected)
    list(SORT links)
    if(NOT links STREQUAL expected)
      list(JOIN links ", " said)
      list(JOIN expected ", " meant)
      list(APPEND problems "${library}: the document says it links to (${said}), the table to (${meant})")
    endif()
  endforeach()
  foreach(floor IN LISTS vel_floors)
    if(NOT vel_library_${floor} STREQUAL "-" AND NOT vel_library_${floor} IN_LIST documented)
      list(APPEND problems "${vel_library_${floor}} (floor ${floor}) is missing from the document's floor table")
    endif()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

function(vel_report_layers problems)
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "layers: includes of floors not allowed, and files in no floor (see docs/ARCHITECTURE.md):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  vel_check_layers(${VEL_LAYERS_ROOT} problems)
  vel_report_layers("${problems}")
  if(VEL_LAYERS_DOC)
    vel_check_floor_document(${VEL_LAYERS_DOC} problems)
    if(problems)
      list(JOIN problems "\n  " text)
      message(FATAL_ERROR "layers: the floor table of ${VEL_LAYERS_DOC} differs from cmake/Layers.cmake:\n  ${text}")
    endif()
  endif()
else()
  vel_check_layers(${PROJECT_SOURCE_DIR} problems)
  vel_report_layers("${problems}")
  add_custom_target(vel_layer_check
    COMMAND ${CMAKE_COMMAND} -DVEL_LAYERS_ROOT=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Checking that no floor includes a higher one")
endif()
