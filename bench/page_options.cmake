# The page options over the 100,000-word page in a headless window with the tests' faces: a frame
# of the menu with its appearance panel and the Font list open, and a font chosen in that list to
# the next frame ready, the page laid out again in the new font (in turn, and the first change).
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(page_options_bench SOURCES page_options_bench.cpp DEPENDS workspace vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
