# The continuation at the caret over a 100,000-word page of the editing trace's prose: starting a
# run (the caret's analysis and the request), a reveal step, the page's frame with the overlay, and a
# step of the resting bar's pulse built or shown from the frame on screen, shaped with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(caret_bench SOURCES caret_bench.cpp DEPENDS workspace vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
