# The first reading of every frame the realtime socket receives, and the readers it selects.
orlith_fuzzer(fuzz_realtime_envelope SOURCES realtime_envelope_fuzz.cpp DEPENDS realtime)
