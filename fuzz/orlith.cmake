# Readers of outside input on the start-up road: callback links (arguments, the desktop, handed-off
# launches), the handoff exchange on the owner's side and the packaged deployment settings.
orlith_fuzzer(fuzz_deep_link SOURCES orlith_deep_link_fuzz.cpp DEPENDS orlith)
orlith_fuzzer(fuzz_handoff_frames SOURCES orlith_handoff_fuzz.cpp DEPENDS orlith)
orlith_fuzzer(fuzz_deployment_settings SOURCES orlith_settings_fuzz.cpp DEPENDS orlith)
# The settings kept on this computer, as start-up reads them from the store.
orlith_fuzzer(fuzz_kept_settings SOURCES orlith_kept_fuzz.cpp DEPENDS orlith)
# The main window's kept place, any value in any column, read and checked against a display. The
# framework is only linked, for its test display: naming it among the code checked would put
# coverage instrumentation on the whole framework.
orlith_fuzzer(fuzz_window_placement SOURCES orlith_placement_fuzz.cpp DEPENDS orlith LINKS vorn)
