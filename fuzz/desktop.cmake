# What other programs set on their windows, and the addresses their accessibility trees give, as
# the listing of open applications reads them.
orlith_fuzzer(fuzz_window_properties SOURCES window_properties_fuzz.cpp DEPENDS computer_desktop)
orlith_fuzzer(fuzz_window_documents SOURCES window_documents_fuzz.cpp DEPENDS computer_desktop)
