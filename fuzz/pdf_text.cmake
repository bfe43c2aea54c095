# The PDF module's reader, compiled into the target with coverage (its page joining and threads);
# poppler beneath it is only linked.
pkg_check_modules(FUZZ_PDF_POPPLER REQUIRED IMPORTED_TARGET poppler-cpp)
orlith_fuzzer(fuzz_pdf_text SOURCES pdf_text_fuzz.cpp ${CMAKE_SOURCE_DIR}/computer/pdf/reader.cpp
              DEPENDS util LINKS PkgConfig::FUZZ_PDF_POPPLER)
