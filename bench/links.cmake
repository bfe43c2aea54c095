find_package(ZLIB REQUIRED)
find_package(nlohmann_json REQUIRED)
orlith_benchmark(links_bench SOURCES links_bench.cpp DEPENDS links ZLIB::ZLIB nlohmann_json::nlohmann_json)
target_compile_definitions(links_bench PRIVATE ORLITH_TEST_DATA="${CMAKE_SOURCE_DIR}/testing/data")
