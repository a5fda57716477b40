ny_bench(gameplay SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gameplay_bench.cpp DEPS app)
target_link_libraries(bench_gameplay PRIVATE PkgConfig::BULLET)
target_include_directories(bench_gameplay SYSTEM PRIVATE ${BULLET_INCLUDE_DIRS})
# The allocation counter replaces the global operator new; its matching delete confuses the check.
target_compile_options(bench_gameplay PRIVATE -Wno-mismatched-new-delete)
