// The one unit of the target that makes the fuzz targets' precompiled headers (fuzz/CMakeLists.txt).
