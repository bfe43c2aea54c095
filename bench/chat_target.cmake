# An answer's quote found again in a 100,000-word page, as every hover of a pointer and every
# margin marker does.
orlith_benchmark(chat_target_bench SOURCES chat_target_bench.cpp DEPENDS workspace)
