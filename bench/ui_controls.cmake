orlith_benchmark(ui_controls_bench SOURCES ui_controls_bench.cpp DEPENDS ui_gallery_sections)
# Text is shaped with the tests' fontconfig configuration, so the figures do not depend on the
# fonts of the machine.
