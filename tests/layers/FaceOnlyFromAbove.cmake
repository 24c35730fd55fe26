# The layers check against a small tree of its own: a folder marked <face> is
# seen from above only through the headers at its top, its drivers (a row that
# writes "engine/*") and "*" rows reach its rooms, and a wrong arrow still fails.
#   cmake -DCHECK=<CheckLayers.cmake> -DGIT=<git> -DWORK=<scratch folder> -P FaceOnlyFromAbove.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")

# check(name expected-result pattern files...): builds the tree, runs the check.
function(check name expect pattern)
  set(tree "${WORK}/${name}")
  file(MAKE_DIRECTORY "${tree}/cmake")
  file(WRITE "${tree}/cmake/layers.txt" "core:\nengine: core <face>\nengine/driver: engine/* core\ngame: engine core\ntests: *\n")
  get_filename_component(here "${CHECK}" DIRECTORY)
  file(COPY "${here}/Layers.cmake" "${CHECK}" DESTINATION "${tree}/cmake")
  file(WRITE "${tree}/core/Core.h" "#pragma once\n")
  file(WRITE "${tree}/engine/Face.h" "#pragma once\n#include \"engine/room/Inner.h\"\n")
  file(WRITE "${tree}/engine/room/Inner.h" "#pragma once\n#include \"core/Core.h\"\n")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 path)
    list(GET pair 1 header)
    file(WRITE "${tree}/${path}" "#include \"${header}\"\n")
  endforeach()
  execute_process(COMMAND "${GIT}" init -q WORKING_DIRECTORY "${tree}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git init failed in ${tree}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DGIT=${GIT} -P "${tree}/cmake/CheckLayers.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: the check failed where it should pass:\n${out}")
  elseif(expect STREQUAL "fail" AND result EQUAL 0)
    message(SEND_ERROR "${name}: the check passed where it should fail:\n${out}")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(SEND_ERROR "${name}: the check's words do not match \"${pattern}\":\n${out}")
  endif()
endfunction()

check(the_game_includes_the_face pass "files follow" "game/Play.cpp=engine/Face.h")
check(the_game_reaches_into_a_room fail
      "game/Play.cpp:1: #include \"engine/room/Inner.h\": engine/room/Inner.h is inside one of engine's rooms"
      "game/Play.cpp=engine/room/Inner.h")
check(a_driver_opens_the_rooms pass "files follow" "engine/driver/Driver.cpp=engine/room/Inner.h")
check(the_engine_uses_its_own_rooms pass "files follow" "engine/room/Other.cpp=engine/room/Inner.h")
check(tests_see_everything pass "files follow" "tests/InnerTest.cpp=engine/room/Inner.h")
check(an_arrow_up_still_fails fail "the arrow engine -> game is not in cmake/layers.txt"
      "game/Play.h=core/Core.h" "engine/Up.cpp=game/Play.h")
