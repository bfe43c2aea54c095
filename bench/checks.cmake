# The editorial checks over a 100,000-word page of the editing trace's prose: issues arriving, a
# run's completion, and the panel's and a card's frames, shaped with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(checks_bench SOURCES checks_bench.cpp DEPENDS workspace vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
