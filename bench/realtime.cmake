# The realtime channel: the first reading of every incoming frame, and routing through the task.
orlith_benchmark(realtime_bench SOURCES realtime_bench.cpp DEPENDS realtime)
