orlith_benchmark(layout_bench SOURCES layout_bench.cpp DEPENDS vorn)
