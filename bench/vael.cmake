# The context benchmark reads the stand-in's seeded 100,000-word draft.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(vael_bench SOURCES vael_bench.cpp DEPENDS workspace standin nlohmann_json::nlohmann_json)
# The caption's frame draws through the real text system and the workspace's companion frames.
orlith_benchmark(vael_caption_bench SOURCES vael_caption_bench.cpp DEPENDS workspace ui_gallery_sections)
