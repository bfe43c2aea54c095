# Reading along's work on the 100,000-word page: a typed character's walk of the blocks and the
# margin's passages, a finished paragraph handed on, and the word count.
orlith_benchmark(vael_follow_bench SOURCES vael_follow_bench.cpp DEPENDS workspace)
