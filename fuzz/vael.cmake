orlith_fuzzer(fuzz_vael_memories SOURCES vael_memories_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_vael_context
  SOURCES vael_context_fuzz.cpp ${CMAKE_SOURCE_DIR}/document/tests/random_documents.cpp
  DEPENDS api)
