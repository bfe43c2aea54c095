# Guide mode's instruction chooser over any guidance and any look at a window.
orlith_fuzzer(fuzz_guidance_instructions
  SOURCES guidance_instructions_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/companion/guidance/instructions.cpp
          ${CMAKE_SOURCE_DIR}/companion/guidance/glance.cpp
          ${CMAKE_SOURCE_DIR}/companion/guidance/titles.cpp
  DEPENDS api fmt::fmt)
target_include_directories(fuzz_guidance_instructions PRIVATE ${CMAKE_SOURCE_DIR})
# The recipe registry over any guidance. Its recipes are coroutines over the companion's whole
# walkthrough player, so its library is linked uninstrumented; the guidance they read is api's.
orlith_fuzzer(fuzz_guidance_recipes SOURCES guidance_recipes_fuzz.cpp DEPENDS api util LINKS companion)
target_include_directories(fuzz_guidance_recipes PRIVATE ${CMAKE_SOURCE_DIR})
# The Caret recipe's label normalising over any bytes.
orlith_fuzzer(fuzz_guidance_caret_label
  SOURCES guidance_caret_label_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/companion/guidance/demonstration/recipes/continuation.cpp)
target_include_directories(fuzz_guidance_caret_label PRIVATE ${CMAKE_SOURCE_DIR})
# The Rewrite recipe's passage over any page's blocks, positions near both ends of their range.
orlith_fuzzer(fuzz_guidance_rewrite_passage
  SOURCES guidance_rewrite_passage_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/companion/guidance/demonstration/recipes/passage.cpp
  DEPENDS api)
target_include_directories(fuzz_guidance_rewrite_passage PRIVATE ${CMAKE_SOURCE_DIR})
