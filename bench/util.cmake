orlith_benchmark(util_bench SOURCES util_bench.cpp DEPENDS util)
