orlith_fuzzer(fuzz_utterance SOURCES utterance_fuzz.cpp DEPENDS audio)
