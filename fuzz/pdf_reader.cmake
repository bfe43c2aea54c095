# The stand-in's PDF reader: any bytes as a PDF the writer imports.
orlith_fuzzer(fuzz_pdf_reader SOURCES pdf_reader_fuzz.cpp DEPENDS standin_conversions)
