orlith_benchmark(onboarding_bench SOURCES onboarding_bench.cpp DEPENDS onboarding ui_gallery_sections)
target_compile_definitions(onboarding_bench PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
