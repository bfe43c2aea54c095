orlith_benchmark(workspace_shell_bench SOURCES workspace_shell_bench.cpp DEPENDS workspace ui_gallery_sections)
target_compile_definitions(workspace_shell_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
