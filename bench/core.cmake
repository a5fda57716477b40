ny_bench(core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core_bench.cpp DEPS platform_core)
# The reference loop must make real virtual calls, as the engine's components do; the compiler
# would otherwise see its one class and inline the call away.
target_compile_options(bench_core PRIVATE -fno-devirtualize -fno-devirtualize-speculatively)
