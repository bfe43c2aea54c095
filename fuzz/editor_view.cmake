# The editor's blocks and placement over random pages, edits, views and overlays, shaping with the
# tests' fontconfig faces so that runs do not depend on the machine.
orlith_fuzzer(fuzz_editor_view
  SOURCES editor_view_fuzz.cpp ${CMAKE_SOURCE_DIR}/editor/tests/random_view.cpp
          ${CMAKE_SOURCE_DIR}/editor/tests/random_page.cpp ${CMAKE_SOURCE_DIR}/editor/tests/notation.cpp
  DEPENDS editor vorn_linux)
target_compile_definitions(fuzz_editor_view PRIVATE
  ORLITH_TEST_FONTS_CONF="${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf")
