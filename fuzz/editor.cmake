orlith_fuzzer(fuzz_editor_commands
  SOURCES editor_commands_fuzz.cpp $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor)
