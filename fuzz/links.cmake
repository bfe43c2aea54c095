orlith_fuzzer(fuzz_links SOURCES links_fuzz.cpp DEPENDS links)
