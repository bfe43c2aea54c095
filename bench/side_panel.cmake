# The panel beside the 100,000-word page in a headless window with the tests' faces: a frame while
# the panel slides in, a swap of the two panels to the next frame, and the continuation's scenes
# made from an outline of 500.
find_package(ZLIB REQUIRED)
orlith_benchmark(side_panel_bench SOURCES side_panel_bench.cpp DEPENDS workspace vorn_linux ZLIB::ZLIB)
