orlith_benchmark(ui_text_inputs_bench SOURCES ui_text_inputs_bench.cpp DEPENDS ui_gallery_sections)
target_compile_definitions(ui_text_inputs_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
