# With the outline's scene records, which every scene read and every planned scene becomes.
orlith_fuzzer(api_decode_fuzz
  SOURCES api_decode_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/outline/scenes.cpp
          $<TARGET_OBJECTS:fuzz_realtime_readers>
  DEPENDS api)
target_include_directories(api_decode_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
orlith_fuzzer(fuzz_vael_records SOURCES vael_records_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_chat_records SOURCES chat_records_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_chat_research SOURCES chat_research_fuzz.cpp DEPENDS api)
