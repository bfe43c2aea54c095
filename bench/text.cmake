orlith_benchmark(text_bench SOURCES text_bench.cpp DEPENDS vorn vorn_linux)
# The benchmark shapes with the tests' fontconfig configuration, so its figures do not depend on
# the fonts of the machine.
target_compile_definitions(text_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
