orlith_benchmark(vael_bench SOURCES vael_bench.cpp DEPENDS api)
