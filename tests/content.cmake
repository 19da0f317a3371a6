# Content checks: every scene and prefab under content/ loads, names the game keys saves by are
# distinct, and lists have the lengths the game needs. Run from the repository root, like every test.
add_executable(tests_content ${CMAKE_CURRENT_LIST_DIR}/content/ContentCheck_test.cpp)
target_link_libraries(tests_content PRIVATE lh_game lh_platform GTest::gtest GTest::gtest_main lh_warnings)
gtest_discover_tests(tests_content WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS content)
