# The save file's codec against the standard binary formatter under Mono (same run, same records).
include(${PROJECT_SOURCE_DIR}/tests/economy/reference/reference.cmake)
ny_bench(save SOURCES ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp DEPS economy)
target_include_directories(bench_save PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_save PRIVATE
  NY_NRBF_REFERENCE_EXE="${NY_NRBF_REFERENCE_EXE}" NY_NRBF_MONO="${NY_NRBF_MONO}")
add_dependencies(bench_save nrbf_reference)
