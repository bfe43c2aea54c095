orlith_benchmark(workspace_library_bench SOURCES workspace_library_bench.cpp DEPENDS workspace ui_gallery_sections standin)
target_compile_definitions(workspace_library_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
