# Desktop front end: unit tests that need no GPU, the offscreen smoke test, the clip check and the
# render benchmark. Everything here carries the CTest label "desktop".
if(NOT LANHOUSE_DESKTOP OR NOT TARGET lh_desktop)
  return()
endif()
get_target_property(desktop_kind lh_desktop TYPE)
if(desktop_kind STREQUAL "INTERFACE_LIBRARY")
  return()
endif()

set(desktop_dir ${CMAKE_CURRENT_LIST_DIR}/desktop)

# What a test needs to talk to SDL, GL and ImGui directly, on top of the library itself.
add_library(lh_desktop_test_deps INTERFACE)
target_include_directories(lh_desktop_test_deps SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(lh_desktop_test_deps INTERFACE
  lh_desktop SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY ${IMGUI_LIB} PkgConfig::STB)

file(GLOB desktop_unit_srcs CONFIGURE_DEPENDS ${desktop_dir}/*_test.cpp)
add_executable(tests_desktop ${desktop_unit_srcs})
target_link_libraries(tests_desktop PRIVATE lh_desktop_test_deps GTest::gtest GTest::gtest_main lh_warnings)
gtest_discover_tests(tests_desktop WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS desktop)

# One process for the whole smoke run, so it opens one window. Skips (not fails) without any GL.
add_executable(tests_desktop_smoke ${desktop_dir}/smoke/DesktopSmoke_test.cpp)
target_link_libraries(tests_desktop_smoke PRIVATE lh_desktop_test_deps GTest::gtest GTest::gtest_main lh_warnings)
add_test(NAME desktop.smoke COMMAND tests_desktop_smoke)
set_tests_properties(desktop.smoke PROPERTIES LABELS desktop ENVIRONMENT "SDL_VIDEODRIVER=offscreen"
  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

# The real game loop on the gameplay scene, offscreen: one process per test, so each gets its own window.
file(GLOB desktop_window_srcs CONFIGURE_DEPENDS ${desktop_dir}/window/*_test.cpp)
add_executable(tests_desktop_window ${desktop_window_srcs})
target_link_libraries(tests_desktop_window PRIVATE lh_desktop_test_deps lh_headless GTest::gtest GTest::gtest_main lh_warnings)
gtest_discover_tests(tests_desktop_window WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS desktop ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
             SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

# The shipped binary's --screenshot mode on the gameplay scene: the PNG must not be blank.
add_executable(tests_desktop_screenshot ${desktop_dir}/smoke/ScreenshotRun_test.cpp)
# It only runs the binary and reads its PNG, so it links none of the desktop itself.
target_link_libraries(tests_desktop_screenshot PRIVATE PkgConfig::STB GTest::gtest GTest::gtest_main lh_warnings)
target_include_directories(tests_desktop_screenshot PRIVATE ${PROJECT_SOURCE_DIR})
add_dependencies(tests_desktop_screenshot lanhouse)
add_test(NAME desktop.screenshot_run COMMAND tests_desktop_screenshot)
set_tests_properties(desktop.screenshot_run PROPERTIES LABELS desktop
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LANHOUSE_BIN=$<TARGET_FILE_DIR:lanhouse>"
  SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

# The sound clips are made by a program; the committed WAVs must be what it makes today.
# Regenerate with: cmake --build <build> --target lh_audio_clips
add_executable(lh_generate_clips ${PROJECT_SOURCE_DIR}/tools/audio/GenerateClips.cpp)
target_include_directories(lh_generate_clips PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lh_generate_clips PRIVATE lh_warnings)
add_custom_target(lh_audio_clips
  COMMAND lh_generate_clips ${PROJECT_SOURCE_DIR}/content/audio
  COMMENT "Synthesising content/audio/*.wav")
add_test(NAME desktop.clips_match_generator
  COMMAND lh_generate_clips --check ${PROJECT_SOURCE_DIR}/content/audio)
set_tests_properties(desktop.clips_match_generator PROPERTIES LABELS desktop)

# The textures are painted by a program too; the committed PNGs must be what it makes today.
# Regenerate with: cmake --build <build> --target lh_textures
add_executable(lh_generate_textures ${PROJECT_SOURCE_DIR}/tools/textures/GenerateTextures.cpp)
target_include_directories(lh_generate_textures PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lh_generate_textures PRIVATE PkgConfig::STB lh_warnings)
add_custom_target(lh_textures
  COMMAND lh_generate_textures ${PROJECT_SOURCE_DIR}/content/textures
  COMMENT "Painting content/textures/*.png")
add_test(NAME desktop.textures_match_generator
  COMMAND lh_generate_textures --check ${PROJECT_SOURCE_DIR}/content/textures)
set_tests_properties(desktop.textures_match_generator PROPERTIES LABELS desktop)

# The models are built by a program as well; the committed glTF files must be what it makes today.
# Regenerate with: cmake --build <build> --target lh_models
add_executable(lh_generate_models ${PROJECT_SOURCE_DIR}/tools/models/GenerateModels.cpp
  ${PROJECT_SOURCE_DIR}/tools/models/ModelKit.cpp)
target_include_directories(lh_generate_models PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(lh_generate_models PRIVATE glm::glm nlohmann_json::nlohmann_json lh_warnings)
add_custom_target(lh_models
  COMMAND lh_generate_models ${PROJECT_SOURCE_DIR}/content/models
  COMMENT "Building content/models/*.gltf")
add_test(NAME desktop.models_match_generator
  COMMAND lh_generate_models --check ${PROJECT_SOURCE_DIR}/content/models)
set_tests_properties(desktop.models_match_generator PROPERTIES LABELS desktop)

# Frame-rate benchmarks (run by hand, not by CTest): see each file's header for the command.
if(LANHOUSE_BENCH)
  add_executable(desktop_render_bench ${desktop_dir}/bench/RenderBench.cpp)
  target_link_libraries(desktop_render_bench PRIVATE lh_desktop_test_deps benchmark::benchmark lh_warnings)
  add_executable(desktop_cafe_views ${desktop_dir}/bench/CafeViews.cpp)
  target_link_libraries(desktop_cafe_views PRIVATE lh_desktop_test_deps lh_warnings)
  add_executable(desktop_game_frame_bench ${desktop_dir}/bench/GameFrameBench.cpp)
  target_link_libraries(desktop_game_frame_bench PRIVATE lh_desktop_test_deps benchmark::benchmark lh_warnings)
endif()
