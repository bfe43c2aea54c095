orlith_fuzzer(api_decode_fuzz SOURCES api_decode_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_vael_records SOURCES vael_records_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_chat_records SOURCES chat_records_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_chat_research SOURCES chat_research_fuzz.cpp DEPENDS api)
