# The text inputs' editing core takes pasted and typed text and the input method's UTF-16 ranges,
# all from outside the program. Built from its one source so the target stays small.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_fuzzer(fuzz_text_content
  SOURCES text_content_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/ui/text_editing/content.cpp
  DEPENDS util ICU::uc)
target_include_directories(fuzz_text_content PRIVATE ${CMAKE_SOURCE_DIR})

# Selectable texts with links from outside (an answer of the service), selected and copied by
# random pointer input in a window of the test platform.
orlith_fuzzer(fuzz_selectable_text SOURCES selectable_text_fuzz.cpp DEPENDS ui)
