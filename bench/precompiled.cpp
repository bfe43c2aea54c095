// The one unit of the target that makes the benchmarks' precompiled headers (bench/CMakeLists.txt).
