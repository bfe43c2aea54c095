orlith_benchmark(ui_menus_bench SOURCES ui_menus_bench.cpp DEPENDS ui_gallery_sections)
target_compile_definitions(ui_menus_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
