# The editor's frames on a 100,000-word page made of real prose (the final text
# of the editing trace, repeated): its blocks from nothing and after one changed paragraph (also on
# pages of 1,000 to 1,000,000 words), and one
# screenful placed cold, after a keystroke and while scrolling; and whole frames of the editor in a
# headless window (layout, prepaint, paint and the scene): opened, after one changed paragraph,
# scrolled. Shaping uses the tests' fontconfig faces, so the figures do not depend on the fonts of
# the machine.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(editor_bench SOURCES editor_bench.cpp DEPENDS editor vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
