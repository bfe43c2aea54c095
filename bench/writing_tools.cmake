# The selection toolbar's and its composers' frames over a page of the editing trace's prose,
# shaped with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(writing_tools_bench SOURCES writing_tools_bench.cpp DEPENDS assist vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
