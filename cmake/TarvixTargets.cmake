# Shared compile settings and the helpers every folder uses to declare its target.

add_library(tarvix_options INTERFACE)
target_compile_options(tarvix_options INTERFACE -Wall -Wextra)
if(TARVIX_SANITIZE)
  target_compile_options(tarvix_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvix_options INTERFACE -fsanitize=address,undefined)
endif()

# tarvix_library(<name> DIR <folder> [DEPS <targets>...])
# One static library from every .cpp below <folder>; headers are included as "<folder>/X.hpp"
# relative to src/.
function(tarvix_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC tarvix_options ${ARG_DEPS})
endfunction()

# tarvix_test(<name> DIR <folder> [DEPS <targets>...])
# One GoogleTest binary from every .cpp below <folder>, registered with ctest.
function(tarvix_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tarvix_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TARVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
