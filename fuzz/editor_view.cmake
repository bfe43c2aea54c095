# The editor's blocks and placement over random pages, edits, views and overlays. It shapes with
# the platform text system's own sources (not the whole platform layer) over the tests'
# fontconfig faces, so that runs do not depend on the machine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_EDITOR_VIEW_DEPS REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)
file(GLOB fuzz_editor_view_text_sources ${CMAKE_SOURCE_DIR}/vorn_linux/text/*.cpp)
list(FILTER fuzz_editor_view_text_sources EXCLUDE REGEX "carried_fonts|platform_text_system")
orlith_fuzzer(fuzz_editor_view
  SOURCES editor_view_fuzz.cpp ${fuzz_editor_view_text_sources} ${CMAKE_SOURCE_DIR}/editor/tests/random_view.cpp
          ${CMAKE_SOURCE_DIR}/editor/tests/random_page.cpp ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp
  DEPENDS editor PkgConfig::FUZZ_EDITOR_VIEW_DEPS)
orlith_path_definitions(FILES editor_view_fuzz.cpp
  PATHS ORLITH_TEST_FONTS_CONF ${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf ABSOLUTE)
