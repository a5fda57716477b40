# Small helpers so that every folder of src/ is one library and every folder of tests/ one test program.

set(NY_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND NY_WARNINGS -Wshadow=local)
else()
  list(APPEND NY_WARNINGS -Wshadow)
endif()
# GCC 12 warns inside <string> at -O3 (a false -Wrestrict on string concatenation, fixed in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND NY_WARNINGS $<$<CONFIG:Release>:-Wno-restrict>)
endif()
if(NY_WERROR)
  list(APPEND NY_WARNINGS -Werror)
endif()

if(NY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

set(NY_FUZZ OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT EMSCRIPTEN)
  set(NY_FUZZ ON)
endif()

# ny_library(NAME DIR DEPS ...): a static library of every .cpp file in DIR.
function(ny_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A folder of headers only (or one still being written).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${NY_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# ny_test(NAME DEPS ...): one GoogleTest program of every *_test.cpp file in the current folder.
function(ny_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  # The emulator as one command line ("node --flag"), as the tests start the binary with it.
  string(REPLACE ";" " " ny_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(test_${name} PRIVATE ${NY_WARNINGS})
  target_compile_definitions(test_${name} PRIVATE
    NY_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    NY_ASSETS="${PROJECT_SOURCE_DIR}/assets"
    NY_BINARY="$<TARGET_FILE:nitroyard>"
    NY_EMULATOR="${ny_emulator}")
  target_link_libraries(test_${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(EMSCRIPTEN)
    target_link_options(test_${name} PRIVATE ${NY_WEB_NODE_LINK})
    # support/shell.h hands its arguments to node as $0, $1.
    target_compile_options(test_${name} PRIVATE -Wno-dollar-in-identifier-extension)
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NY_TEST=1")
endfunction()

# ny_bench(NAME SOURCES DEPS ...): a Google Benchmark program; built, never run by CTest.
function(ny_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${A_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(bench_${name} PRIVATE ${NY_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# ny_fuzz(NAME SOURCES DEPS ...): a libFuzzer target, only when clang builds.
function(ny_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NY_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${A_DEPS})
  endif()
endfunction()

# Folders left out of a build (a developer's partial build while a folder is being written).
set(NY_SKIP_DIRS "" CACHE STRING "Folders of src/ and tests/ to leave out")

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# ny_subdirs([LAYERED] DIR ...): adds each listed subfolder. Every folder with a CMakeLists.txt
# must be listed and every listed one must exist; LAYERED also checks that each folder includes
# only the folders listed before it.
function(ny_subdirs)
  cmake_parse_arguments(A "LAYERED" "" "" ${ARGN})
  set(dirs ${A_UNPARSED_ARGUMENTS})
  ny_check_folders(${CMAKE_CURRENT_SOURCE_DIR} ${dirs})
  if(A_LAYERED)
    ny_check_layers(${CMAKE_CURRENT_SOURCE_DIR} ${dirs})
  endif()
  foreach(dir ${dirs})
    if(NOT dir IN_LIST NY_SKIP_DIRS)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
