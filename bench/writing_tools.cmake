# The selection toolbar's and its composers' frames over a page of the editing trace's prose,
# shaped with the tests' faces.
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(writing_tools_bench SOURCES writing_tools_bench.cpp DEPENDS assist vorn_linux nlohmann_json::nlohmann_json ZLIB::ZLIB)
target_compile_definitions(writing_tools_bench PRIVATE
  EDITOR_TRACE="${CMAKE_SOURCE_DIR}/testing/data/editing-traces/seph-blog1.json.gz"
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
