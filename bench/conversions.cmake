# Import and export files: a manuscript of about a megabyte in each format prepared for its upload
# (read, hashed, the multipart body built), and each of the stand-in's conversions, read and
# written.
orlith_benchmark(conversions_bench SOURCES conversions_bench.cpp DEPENDS standin api)
