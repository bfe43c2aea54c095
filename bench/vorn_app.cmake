orlith_benchmark(vorn_app_bench SOURCES vorn_app_bench.cpp DEPENDS vorn)
