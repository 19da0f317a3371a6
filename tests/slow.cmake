# Slow tests: each has its own executable under tests/slow and the CTest label "slow", which quick runs
# (the asan preset) leave out.
add_executable(tests_slow_store_kill ${CMAKE_CURRENT_LIST_DIR}/slow/store_kill_test.cpp)
target_link_libraries(tests_slow_store_kill PRIVATE lh_store SQLite::SQLite3 GTest::gtest GTest::gtest_main
  lh_warnings)
gtest_discover_tests(tests_slow_store_kill WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS slow TIMEOUT 120)
