# The rule prompts over a very long selection: they run on the main thread as a composer opens.
orlith_benchmark(prompts_bench SOURCES prompts_bench.cpp DEPENDS assist)
