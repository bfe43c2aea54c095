find_package(nlohmann_json REQUIRED)
# The limit a page's read is measured against.
find_package(simdjson REQUIRED)
orlith_benchmark(document_bench SOURCES document_bench.cpp DEPENDS document nlohmann_json::nlohmann_json simdjson::simdjson)
