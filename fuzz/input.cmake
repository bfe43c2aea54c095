# The parsers of keystroke, key-context and context-predicate texts, which keymap files bring in
# from outside.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_INPUT_DEPS REQUIRED IMPORTED_TARGET icu-uc)
orlith_fuzzer(fuzz_input_keymap_texts
  SOURCES input_keymap_texts_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/input/keystroke.cpp
          ${CMAKE_SOURCE_DIR}/vorn/input/key_context.cpp
  DEPENDS util fmt::fmt PkgConfig::FUZZ_INPUT_DEPS)
target_include_directories(fuzz_input_keymap_texts PRIVATE ${CMAKE_SOURCE_DIR})
