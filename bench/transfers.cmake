# Import and export dialogs: the import dialog's frame with ten files uploaded, and the export
# dialog's frame with 200 pages listed, at rest and scrolled.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(transfers_bench SOURCES transfers_bench.cpp DEPENDS workspace vorn_linux standin api nlohmann_json::nlohmann_json ZLIB::ZLIB)
