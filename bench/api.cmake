orlith_benchmark(api_bench SOURCES api_bench.cpp DEPENDS api standin)
