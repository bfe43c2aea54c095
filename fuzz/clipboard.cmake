# The clipboard reader alone: every type another program can put on the clipboard.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_CLIPBOARD_DEPS REQUIRED IMPORTED_TARGET icu-uc)
orlith_fuzzer(fuzz_clipboard
  SOURCES clipboard_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/clipboard_format.cpp
          ${CMAKE_SOURCE_DIR}/util/seahash.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/uri_list.cpp
          ${CMAKE_SOURCE_DIR}/vorn/input/utf8.cpp
          ${CMAKE_SOURCE_DIR}/vorn/platform/clipboard.cpp
  DEPENDS PkgConfig::FUZZ_CLIPBOARD_DEPS)
target_include_directories(fuzz_clipboard PRIVATE ${CMAKE_SOURCE_DIR})
