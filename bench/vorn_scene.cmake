orlith_benchmark(vorn_scene_bench SOURCES vorn_scene_bench.cpp DEPENDS vorn vorn_linux)
