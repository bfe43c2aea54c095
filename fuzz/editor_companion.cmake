orlith_fuzzer(fuzz_editor_companion
  SOURCES editor_companion_fuzz.cpp ${CMAKE_SOURCE_DIR}/editor/tests/random_companion.cpp
          $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor)
