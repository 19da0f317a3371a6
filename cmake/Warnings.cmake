# Warning flags shared by every target of ours.
add_library(lh_warnings INTERFACE)
target_compile_options(lh_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(LANHOUSE_WERROR)
  target_compile_options(lh_warnings INTERFACE -Werror)
endif()

# Add the sources under DIR (recursively) to TARGET; new files are picked up at the next build.
function(lh_glob_sources out dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A library made of every source under DIR; an empty folder gives an interface library, so a module
# can be declared before its first file lands.
function(lh_module target dir)
  cmake_parse_arguments(M "" "" "PUBLIC;PRIVATE" ${ARGN})
  lh_glob_sources(srcs ${dir})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_PUBLIC} PRIVATE lh_warnings ${M_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_PUBLIC})
  endif()
endfunction()
