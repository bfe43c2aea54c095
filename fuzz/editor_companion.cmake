orlith_fuzzer(fuzz_editor_companion
  SOURCES editor_companion_fuzz.cpp ${CMAKE_SOURCE_DIR}/editor/tests/random_companion.cpp
          ${CMAKE_SOURCE_DIR}/editor/tests/random_page.cpp ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp
  DEPENDS editor)
