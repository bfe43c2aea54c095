# The chat's sessions and files in a headless window with the tests' faces, over the stand-in: the
# sessions menu of 50 sessions, a wheel step in a files list of 1,000 entries, and a session of 200
# stored messages opened.
orlith_benchmark(chat_sessions_bench SOURCES chat_sessions_bench.cpp DEPENDS workspace standin vorn_linux ui_gallery_sections)
