# The context benchmark reads the stand-in's seeded 100,000-word draft. The turn's benchmarks take
# the turn record's one source, without the workspace around it.
orlith_benchmark(vael_bench
  SOURCES vael_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/turn.cpp
  DEPENDS api standin)
# The caption's frame draws through the real text system and the workspace's companion frames.
orlith_benchmark(vael_caption_bench SOURCES vael_caption_bench.cpp DEPENDS workspace ui_gallery_sections)
target_compile_definitions(vael_caption_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
