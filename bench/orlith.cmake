orlith_benchmark(orlith_bench SOURCES orlith_bench.cpp DEPENDS orlith)
