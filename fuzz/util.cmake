orlith_fuzzer(fuzz_log_filter SOURCES log_filter_fuzz.cpp DEPENDS util)
