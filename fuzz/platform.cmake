# What the desktop tells the platform in text: the decoration layout of its title bars.
orlith_fuzzer(fuzz_window_button_layout
  SOURCES window_button_layout_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/platform/window_buttons.cpp)
target_include_directories(fuzz_window_button_layout PRIVATE ${CMAKE_SOURCE_DIR})
