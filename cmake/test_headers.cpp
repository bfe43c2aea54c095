// The one unit of the targets that make the test binaries' precompiled headers
// (orlith_test_headers_finish in OrlithTargets.cmake).
