# The figure's frame cost: the rig, its frame, the box it covers and its pixels.
orlith_benchmark(presence_bench SOURCES presence_bench.cpp DEPENDS presence)
