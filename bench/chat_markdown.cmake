# An answer's Markdown read while it streams, and a frame of a long formatted answer drawn with the
# tests' fonts.
orlith_benchmark(chat_markdown_bench SOURCES chat_markdown_bench.cpp DEPENDS workspace ui_gallery_sections)
