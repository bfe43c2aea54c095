orlith_fuzzer(fuzz_log_filter SOURCES log_filter_fuzz.cpp DEPENDS util)
orlith_fuzzer(fuzz_util_json SOURCES util_json_fuzz.cpp DEPENDS util)
orlith_fuzzer(fuzz_util_json_reader SOURCES util_json_reader_fuzz.cpp DEPENDS util)
