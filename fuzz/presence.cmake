# The figure driven by arbitrary moves, looks and times, and painted into arbitrary boxes.
orlith_fuzzer(fuzz_presence SOURCES presence_fuzz.cpp DEPENDS presence)
