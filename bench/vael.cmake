# The context benchmark reads the stand-in's seeded 100,000-word draft. The turn's, the tool
# checks' and the delivery's benchmarks take their own sources, without the workspace around them.
orlith_benchmark(vael_bench
  SOURCES vael_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/turn.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/actions/tool_checks.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/actions/refused.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/delivery.cpp
  DEPENDS api realtime standin nlohmann_json::nlohmann_json)
# The caption's frame draws through the real text system and the workspace's companion frames.
orlith_benchmark(vael_caption_bench SOURCES vael_caption_bench.cpp DEPENDS workspace ui_gallery_sections)
