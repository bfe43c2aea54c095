# The chat composer in a headless window with the tests' faces, over the stand-in: a frame with
# twenty attachment cards, lens chips and the mention menu; a keystroke in the draft to its next
# frame; and the attachments of twenty files taken for a turn.
orlith_benchmark(chat_composer_bench SOURCES chat_composer_bench.cpp DEPENDS workspace standin vorn_linux ui_gallery_sections)
