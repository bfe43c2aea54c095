orlith_benchmark(storage_bench SOURCES storage_bench.cpp DEPENDS storage)
