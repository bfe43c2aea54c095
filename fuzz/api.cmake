orlith_fuzzer(api_decode_fuzz SOURCES api_decode_fuzz.cpp DEPENDS api)
