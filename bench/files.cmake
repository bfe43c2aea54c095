# The writer's files for the companion: a megabyte's manuscript of each kind read to text and
# prepared for an import, a Scrivener-format project of 500 documents read, a 16 MiB text windowed
# and a search of a home of 50,000 files. The PDF and Word fixtures are made by the stand-in's
# writers.
pkg_check_modules(BENCH_FILES_ZIP REQUIRED IMPORTED_TARGET libzip)
orlith_benchmark(files_bench SOURCES files_bench.cpp DEPENDS computer api standin PkgConfig::BENCH_FILES_ZIP)
