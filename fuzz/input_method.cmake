# The composing text an input method server draws: its positions and bytes come from another program.
orlith_fuzzer(fuzz_input_method_preedit
  SOURCES input_method_preedit_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn_linux/input_method/preedit_text.cpp
  DEPENDS util)
target_include_directories(fuzz_input_method_preedit PRIVATE ${CMAKE_SOURCE_DIR})
