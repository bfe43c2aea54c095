# The writing record: its growth plot drawn over a year of days, the whole screen over the
# stand-in's demo project (a year of days and its 500 receipts) drawn and scrolled, and the
# evidence log's entries built over 5,000 receipts.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(writing_record_bench SOURCES writing_record_bench.cpp DEPENDS workspace standin vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
