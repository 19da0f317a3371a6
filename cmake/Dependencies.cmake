# Every dependency comes from Debian's packages; nothing is vendored or downloaded.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Threads REQUIRED)

# Recast/Detour ships plain libraries and headers without a CMake package.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILE_CACHE_LIB DetourTileCache REQUIRED)
add_library(lh_recast INTERFACE)
target_include_directories(lh_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(lh_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_TILE_CACHE_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# PLplot draws the headless economy report's plots through its SVG device.
pkg_check_modules(PLPLOT REQUIRED IMPORTED_TARGET plplot)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(lh_tweeny INTERFACE)
target_include_directories(lh_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

if(LANHOUSE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(LANHOUSE_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(LANHOUSE_DESKTOP)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  find_library(IMGUI_LIB imgui REQUIRED)
  find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
  # Debian's tinygltf is a shared library (README.Debian), so no translation unit of ours defines its
  # implementation.
  find_package(TinyGLTF REQUIRED)
endif()
