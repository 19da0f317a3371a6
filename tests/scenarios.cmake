# Scenario scripts: every tests/scenarios/*.scn runs through the real headless binary, one CTest test
# each, on a save of its own (see tests/scenarios/run_scenario.cmake for the expect-… comment lines).
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenarios/*.scn)
foreach(script ${scenario_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DSCRIPT=${script}
            -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/${name}/save.db
            -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenario TIMEOUT 600)
endforeach()
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/scenarios)

# The runner without a script: a summary line per game minute, the title menu pressed through only once
# the opening ad has gone (no ad asked for under another), and a bad scene ending it with status 2.
add_test(NAME scenario.timed_run
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/timed_run/save.db
          "-DARGS=--seconds;125" "-DEXPECT_STDOUT=[00:01:00] frame 3600;[00:02:00] frame 7200;[00:02:05] frame 7500"
          "-DREJECT_STDERR=Another ad is covering the game"
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
add_test(NAME scenario.timed_run_load_error
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse>
          -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/timed_run_load_error/save.db
          "-DARGS=--scene;tests/scenarios/scenes/broken_reference.json" -DEXPECT_EXIT=2
          "-DEXPECT_STDERR=load error: tests/scenarios/scenes/broken_reference.json: object 'Room/Wire'"
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(scenario.timed_run scenario.timed_run_load_error PROPERTIES LABELS scenario TIMEOUT 600)

# Command lines the runner refuses: each ends with status 2 and a line that says what was wrong.
function(lh_refused_run name args stderr)
  add_test(NAME scenario.refused_${name}
    COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse>
            -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/refused_${name}/save.db "-DARGS=${args}" -DEXPECT_EXIT=2
            "-DEXPECT_STDERR=${stderr}" -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_scenario.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(scenario.refused_${name} PROPERTIES LABELS scenario TIMEOUT 60)
endfunction()
lh_refused_run(script_folder "--script;tests/scenarios" "tests/scenarios is a folder, not a script")
lh_refused_run(seconds_nan "--seconds;nan" "--seconds takes a number of seconds")
lh_refused_run(seed_negative "--seed;-1" "--seed takes a whole number from 0 to 18446744073709551615, not '-1'")
lh_refused_run(seed_too_large "--seed;18446744073709551616" "not '18446744073709551616'")
lh_refused_run(log_file_full "--seconds;1;--log-file;/dev/full" "cannot write the log file /dev/full")

# The economy report of a scripted session: its CSV's rows and values, the plots and the summary.
add_test(NAME scenario.economy_report
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DSAVE=${CMAKE_CURRENT_BINARY_DIR}/scenarios/economy_report.db
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scenarios/report/paying_visit.scn
          -DDIR=${CMAKE_CURRENT_BINARY_DIR}/scenarios/economy_report
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_report.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(scenario.economy_report PROPERTIES LABELS scenario TIMEOUT 600)

# The autoplay bot on a fresh save for ten game minutes, twice with one seed: free play reached, a
# station open, customers served, and the same report both times.
add_test(NAME scenario.autoplay_free_play
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse> -DDIR=${CMAKE_CURRENT_BINARY_DIR}/scenarios/autoplay
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_autoplay.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(scenario.autoplay_free_play PROPERTIES LABELS scenario TIMEOUT 600)
# A scripted session recorded, replayed twice to the same hashes; broken recordings refused.
add_test(NAME scenario.replay
  COMMAND ${CMAKE_COMMAND} -DLANHOUSE=$<TARGET_FILE:lanhouse>
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scenarios/replay/open_cafe_hour.scn
          -DDIR=${CMAKE_CURRENT_BINARY_DIR}/scenarios/replay
          -P ${CMAKE_CURRENT_LIST_DIR}/scenarios/run_replay.cmake
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(scenario.replay PROPERTIES LABELS scenario TIMEOUT 600)
