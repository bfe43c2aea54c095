# The readers of the writer's documents: RTF, office packages and their XML parts, HTML, and lines
# through a Word copy and back. The readers are instrumented; poppler, libxml2 and the rest are only
# linked.
pkg_check_modules(FUZZ_COMPUTER_ZIP REQUIRED IMPORTED_TARGET libzip)
orlith_fuzzer(fuzz_rich_text SOURCES rich_text_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_office_text SOURCES office_text_fuzz.cpp DEPENDS computer LINKS PkgConfig::FUZZ_COMPUTER_ZIP)
orlith_fuzzer(fuzz_html_text SOURCES html_text_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_word_round_trip SOURCES word_round_trip_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_scrivener_binder SOURCES scrivener_binder_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_final_draft SOURCES final_draft_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_notes_answer SOURCES notes_answer_fuzz.cpp DEPENDS computer)
orlith_fuzzer(fuzz_importing_names SOURCES importing_names_fuzz.cpp DEPENDS computer)
