# The settings' Preferences section in a headless window with the tests' faces: a frame with a
# typography menu open, a frame while the theme control's glyphs rise, and a typography change to
# the preview's next frame; then each section's frame in the workspace over the stand-in.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(settings_bench SOURCES settings_bench.cpp DEPENDS workspace standin vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
