# The share popup over the 100,000-word page, and a frame of the page while the chat's edge beside
# it is dragged, in a headless window with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(sharing_bench SOURCES sharing_bench.cpp DEPENDS workspace vorn_linux standin nlohmann_json::nlohmann_json ZLIB::ZLIB)
