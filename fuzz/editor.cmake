orlith_fuzzer(fuzz_editor_commands
  SOURCES editor_commands_fuzz.cpp ${CMAKE_SOURCE_DIR}/editor/tests/random_page.cpp ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp
  DEPENDS editor)
