# A rewrite's version is the service's text, compared against any passage the writer selected.
orlith_fuzzer(fuzz_text_changes SOURCES text_changes_fuzz.cpp DEPENDS assist)
