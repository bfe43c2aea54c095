orlith_benchmark(orlith_bench SOURCES orlith_bench.cpp DEPENDS orlith)
target_compile_definitions(orlith_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
