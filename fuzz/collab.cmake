orlith_fuzzer(fuzz_yjs_update SOURCES yjs_update_fuzz.cpp DEPENDS collab_yjs)
orlith_fuzzer(fuzz_collab_wire SOURCES collab_wire_fuzz.cpp DEPENDS collab)
orlith_fuzzer(fuzz_collab_room SOURCES collab_room_fuzz.cpp DEPENDS collab)
