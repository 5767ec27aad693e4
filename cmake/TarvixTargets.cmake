# Shared compile settings and the helpers every folder uses to declare its target.

add_library(tarvix_options INTERFACE)
target_compile_options(tarvix_options INTERFACE -Wall -Wextra)
if(TARVIX_SANITIZE)
  target_compile_options(tarvix_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvix_options INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Coverage feedback from the libraries too, so the fuzz targets see past their own source.
    target_compile_options(tarvix_options INTERFACE -fsanitize=fuzzer-no-link)
  endif()
endif()
if(TARVIX_DEVELOPMENT_MODE)
  target_compile_definitions(tarvix_options INTERFACE TARVIX_DEVELOPMENT_MODE=1)
endif()
if(TARVIX_TSAN)
  target_compile_options(tarvix_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tarvix_options INTERFACE -fsanitize=thread)
endif()

# tarvix_library(<name> DIR <folder> [DEPS <targets>...])
# One static library from every .cpp below <folder> (an interface library while it has none).
# Headers are included as "<folder>/X.hpp". Each library sees only its own folder and those of the
# libraries it depends on: its include root holds a single link, <folder> -> src/<folder>, so an
# include of a layer above it does not resolve.
function(tarvix_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${ARG_DIR} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${ARG_DIR})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR} ${root}/${ARG_DIR} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC tarvix_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tarvix_test(<name> DIR <folder> [DEPS <targets>...] [LABELS <labels>...] [TIMEOUT <seconds>])
# One GoogleTest binary from every .cpp below <folder>, registered with ctest (none while the
# folder has no sources); LABELS go on every test of it ("threads" runs it under the tsan preset),
# and each test may run TIMEOUT seconds (300 unless given).
function(tarvix_test name)
  cmake_parse_arguments(ARG "" "DIR;TIMEOUT" "DEPS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TsanSuppressions.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tarvix_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE TARVIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# tarvix_fuzzer(<name> SOURCE <file> [DEPS <targets>...])
# A libFuzzer target, built only by clang with the sanitizers on. ctest runs it over its corpus
# (tests/fuzz/corpus/<name>, kept in the repository) for a bounded time, from a fixed seed so that
# a run repeats; longer runs with other seeds are for the developer.
set(TARVIX_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs under ctest")
function(tarvix_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  if(NOT (TARVIX_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE tarvix_options ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  add_test(NAME fuzz_${name}
    COMMAND sh -c "mkdir -p \"$2\" \"$2.crashes\" && \"$0\" -seed=1 -max_total_time=$3 -rss_limit_mb=2048 -artifact_prefix=\"$2.crashes/\" \"$2\" \"$1\""
            $<TARGET_FILE:${name}> ${corpus} ${work} ${TARVIX_FUZZ_SECONDS})
  set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
