# The computer-use driver's readers of what the host sends: request lines and every tool's
# arguments, element tokens and key names among them; and desktop entries' Exec lines.
orlith_fuzzer(fuzz_driver_requests SOURCES driver_requests_fuzz.cpp DEPENDS computer_driver)
orlith_fuzzer(fuzz_driver_exec_lines SOURCES driver_exec_lines_fuzz.cpp DEPENDS computer_driver)
