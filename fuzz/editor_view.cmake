# The editor's blocks and placement over random pages, edits, views and overlays. It shapes with
# the platform text system's own sources over the tests' fontconfig faces, so that runs do not
# depend on the machine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_EDITOR_VIEW_DEPS REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)
orlith_fuzzer(fuzz_editor_view
  SOURCES editor_view_fuzz.cpp $<TARGET_OBJECTS:fuzz_text_system> ${CMAKE_SOURCE_DIR}/editor/tests/random_view.cpp
          $<TARGET_OBJECTS:fuzz_editor_pages>
  DEPENDS editor PkgConfig::FUZZ_EDITOR_VIEW_DEPS)
orlith_path_definitions(FILES editor_view_fuzz.cpp
  PATHS ORLITH_TEST_FONTS_CONF ${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf ABSOLUTE)
