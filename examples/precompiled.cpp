// The one unit of the target that makes the examples' precompiled headers (examples/CMakeLists.txt).
