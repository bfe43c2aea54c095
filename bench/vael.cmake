# The context benchmark reads the stand-in's seeded 100,000-word draft. The turn's benchmarks take
# the turn record's one source, without the workspace around it.
orlith_benchmark(vael_bench
  SOURCES vael_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/turn.cpp
  DEPENDS api standin)
