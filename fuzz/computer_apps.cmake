# The computer-use driver's answer lines, as the driver service reads them.
orlith_fuzzer(fuzz_driver_answer SOURCES driver_answer_fuzz.cpp DEPENDS computer)
