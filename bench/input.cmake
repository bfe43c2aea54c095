orlith_benchmark(input_bench SOURCES input_bench.cpp DEPENDS vorn)
