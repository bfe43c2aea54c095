# The writing view's frames on the editing trace's 100,000-word page, in a headless window with the
# tests' faces: the page's content opened to its first frame, a typed character to the next frame
# ready (the trace replayed), a scrolled frame, and a frame of the recovery screen.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(writing_view_bench SOURCES writing_view_bench.cpp DEPENDS workspace vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
