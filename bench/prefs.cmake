ny_bench(prefs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/prefs_bench.cpp DEPS platform_store)
