find_package(nlohmann_json REQUIRED)
orlith_benchmark(document_bench SOURCES document_bench.cpp DEPENDS document nlohmann_json::nlohmann_json)
