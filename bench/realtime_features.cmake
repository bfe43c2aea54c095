# The streamed features: reading a chat delta and a large checks completion, writing a chat request.
orlith_benchmark(realtime_features_bench SOURCES realtime_features_bench.cpp DEPENDS realtime)
