# The Ask and Rewrite cards' frames under a held passage of the editor, over the editing trace's
# prose, shaped with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(assist_bench SOURCES assist_bench.cpp DEPENDS assist vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
