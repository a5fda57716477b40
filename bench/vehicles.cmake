ny_bench(vehicles SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/vehicles_bench.cpp DEPS platform_vehicle platform_scene platform_render)
target_compile_definitions(bench_vehicles PRIVATE NY_ASSETS="${PROJECT_SOURCE_DIR}/assets")
