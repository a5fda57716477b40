ny_bench(scene SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scene_bench.cpp DEPS platform_scene)
