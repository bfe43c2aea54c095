orlith_benchmark(workspace_bench SOURCES workspace_bench.cpp DEPENDS workspace standin vorn_linux)
target_compile_definitions(workspace_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
