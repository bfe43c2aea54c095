# The clipboard reader alone: every type another program can put on the clipboard.
orlith_fuzzer(fuzz_clipboard
  SOURCES clipboard_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/clipboard_format.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/uri_list.cpp
          ${CMAKE_SOURCE_DIR}/vorn/clipboard/clipboard.cpp
  DEPENDS util)
target_include_directories(fuzz_clipboard PRIVATE ${CMAKE_SOURCE_DIR})
