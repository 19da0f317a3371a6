# Scenario scripts: every tests/scenarios/*.scn runs through the real headless binary, one CTest test
# each, on a save of its own (see tests/scenarios/run_scenario.cmake for the expect-… comment lines).
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenarios/*.scn)
foreach(script ${scenario_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DSCRIPT=${script}
            -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}.db
            -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenario TIMEOUT 600)
endforeach()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/scenarios)

# The runner without a script: a summary line per game minute, and a bad scene ending it with status 2.
add_test(NAME scenario.timed_run
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/timed_run.db
          "-DARGS=--seconds;125" "-DEXPECT_STDOUT=[00:01:00] frame 3600;[00:02:00] frame 7200;[00:02:05] frame 7500"
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
add_test(NAME scenario.timed_run_load_error
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse>
          -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/timed_run_load_error.db
          "-DARGS=--scene;tests/scenarios/scenes/broken_reference.json" -DEXPECT_EXIT=2
          "-DEXPECT_STDERR=load error: tests/scenarios/scenes/broken_reference.json: object 'Room/Wire'"
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(scenario.timed_run scenario.timed_run_load_error PROPERTIES LABELS scenario TIMEOUT 600)
