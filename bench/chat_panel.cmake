# The chat panel in a headless window with the tests' faces, over the stand-in: a streamed chunk
# and a wheel step on a transcript of 200 messages, and the snapshot of a 100,000-word page.
orlith_benchmark(chat_panel_bench SOURCES chat_panel_bench.cpp DEPENDS workspace standin vorn_linux ui_gallery_sections)
