# The docx reader: any bytes as a Word file the writer imports.
orlith_fuzzer(fuzz_docx SOURCES docx_fuzz.cpp DEPENDS computer_docx)
