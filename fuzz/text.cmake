# Shaping, wrapping, truncating and hit-testing text that comes from documents and paste: the text
# system's sources alone (with the scene they paint into), over the tests' fontconfig faces.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_VORN_TEXT_DEPS REQUIRED IMPORTED_TARGET freetype2 harfbuzz fontconfig)
file(GLOB fuzz_vorn_text_sources ${CMAKE_SOURCE_DIR}/vorn/text/*.cpp)
orlith_fuzzer(fuzz_vorn_text
  SOURCES vorn_text_fuzz.cpp ${fuzz_vorn_text_sources} $<TARGET_OBJECTS:fuzz_text_system>
          ${CMAKE_SOURCE_DIR}/vorn/scene/scene.cpp ${CMAKE_SOURCE_DIR}/vorn/scene/primitives.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/key_sort.cpp ${CMAKE_SOURCE_DIR}/vorn/scene/bounds_tree.cpp
          ${CMAKE_SOURCE_DIR}/vorn/geometry/color.cpp ${CMAKE_SOURCE_DIR}/vorn/style/text_style.cpp
  DEPENDS util fmt::fmt PkgConfig::FUZZ_VORN_TEXT_DEPS)
target_include_directories(fuzz_vorn_text PRIVATE ${CMAKE_SOURCE_DIR})
orlith_path_definitions(FILES vorn_text_fuzz.cpp
  PATHS ORLITH_TEST_FONTS_CONF ${CMAKE_SOURCE_DIR}/vorn_linux/text/tests/fonts/fonts.conf ABSOLUTE)
