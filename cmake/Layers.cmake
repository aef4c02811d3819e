# The floors of the program and the folders each may include from. A file's
# floor is its folder below src/ (a win/ folder is a floor of its own, but
# src/platform/win and src/platform/posix belong to the platform); cli/ is
# the command-line shell. An include "folder/..." of a floor not listed for
# the file's floor fails the build, so a lower floor cannot reach up, even
# where the libraries (src/CMakeLists.txt) would link.
#
# Included by the top CMakeLists.txt: checks the tree at configure time and
# adds the target vel_layer_check that checks it again in every build. Run as
#   cmake -DVEL_LAYERS_ROOT=DIR -P cmake/Layers.cmake
# it checks the tree at DIR (scripts/check-style.sh runs it on a fixture too).

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

set(vel_portable platform base app catalogue readers engine references export player)
set(vel_floor_platform platform)
set(vel_floor_base platform base)
set(vel_floor_app platform base app)  # the settings record; app/win is the program
set(vel_floor_catalogue platform base app catalogue)
set(vel_floor_readers ${vel_floor_catalogue} readers)
set(vel_floor_engine ${vel_floor_readers} engine)
set(vel_floor_references ${vel_floor_catalogue} references)
set(vel_floor_export ${vel_floor_catalogue} export)
set(vel_floor_player ${vel_floor_references} player)
set(vel_floor_views ${vel_floor_catalogue} views)  # the views' protocol
set(vel_floor_tree ${vel_portable} views tree)
set(vel_floor_listview ${vel_portable} views listview)
set(vel_floor_cli ${vel_portable} cli)
# Windows only: the framework knows nothing of the program.
set(vel_floor_res res)
set(vel_floor_ui platform ui)
set(vel_floor_catalogue/win ${vel_floor_catalogue} ui res catalogue/win)
set(vel_floor_views/win ${vel_floor_views} ui views/win)
set(vel_floor_engine/win ${vel_floor_engine} ui res engine/win)
set(vel_floor_export/win ${vel_floor_engine} export ui res export/win)
set(vel_floor_tree/win ${vel_floor_tree} ui res catalogue/win views/win engine/win export/win tree/win)
set(vel_floor_listview/win ${vel_floor_listview} ui res views/win engine/win listview/win)
set(vel_floor_player/win ${vel_floor_listview} ui res views/win engine/win listview/win player/win)
set(vel_floor_app/win ${vel_portable} views tree listview ui res catalogue/win views/win engine/win export/win tree/win listview/win player/win
    app/win)
set(vel_floors platform base app catalogue readers engine references export player views tree listview cli res ui
    catalogue/win views/win engine/win export/win tree/win listview/win player/win app/win)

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
# floor the file's floor may not include.
function(vel_check_layers root out)
  file(GLOB_RECURSE sources RELATIVE ${root} ${root}/src/*.h ${root}/src/*.cpp ${root}/cli/*.h ${root}/cli/*.cpp)
  set(problems "")
  foreach(source IN LISTS sources)
    vel_floor_of(${source} floor)
    if("${floor}" STREQUAL "")
      continue()
    endif()
    file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      vel_floor_of(${included} target)
      if(NOT "${target}" STREQUAL "" AND NOT target IN_LIST vel_floor_${floor})
        list(APPEND problems "${source} (floor ${floor}) includes \"${included}\" of the higher floor ${target}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

function(vel_report_layers problems)
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "layers: includes that reach up (see docs/ARCHITECTURE.md):\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  vel_check_layers(${VEL_LAYERS_ROOT} problems)
  vel_report_layers("${problems}")
else()
  vel_check_layers(${PROJECT_SOURCE_DIR} problems)
  vel_report_layers("${problems}")
  add_custom_target(vel_layer_check
    COMMAND ${CMAKE_COMMAND} -DVEL_LAYERS_ROOT=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Checking that no floor includes a higher one")
endif()
