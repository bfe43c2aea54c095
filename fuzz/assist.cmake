# A rewrite's version is the service's text, compared against any passage the writer selected. The
# comparison stands on util alone, so the target builds it rather than the whole assist library
# with the editor and the UI kit it links.
orlith_fuzzer(fuzz_text_changes SOURCES text_changes_fuzz.cpp ${CMAKE_SOURCE_DIR}/assist/text_changes/text_changes.cpp
  DEPENDS util)
