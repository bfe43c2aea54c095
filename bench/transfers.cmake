# Import and export: a manuscript file of about a megabyte in each format prepared for its upload
# (read, hashed, the multipart body built), and each of the stand-in's conversions, read and written.
orlith_benchmark(transfers_bench SOURCES transfers_bench.cpp DEPENDS standin api)
