# Guide mode's instruction chooser over any guidance and any look at a window.
orlith_fuzzer(fuzz_guidance_instructions
  SOURCES guidance_instructions_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/guidance/instructions.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/guidance/glance.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/guidance/titles.cpp
  DEPENDS api fmt::fmt)
target_include_directories(fuzz_guidance_instructions PRIVATE ${CMAKE_SOURCE_DIR})
