orlith_fuzzer(fuzz_vael_memories SOURCES vael_memories_fuzz.cpp DEPENDS api)
orlith_fuzzer(fuzz_vael_context
  SOURCES vael_context_fuzz.cpp ${CMAKE_SOURCE_DIR}/document/tests/random_documents.cpp
  DEPENDS api)
# A run's deliveries through the followed turn: actions unique and in step order, each handed out
# once, the streamed answer bounded and whole characters.
orlith_fuzzer(fuzz_vael_turn
  SOURCES vael_turn_fuzz.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/turn.cpp
  DEPENDS api util)
target_include_directories(fuzz_vael_turn PRIVATE ${CMAKE_SOURCE_DIR})
