# The rule prompts over a very long selection: they run on the main thread as a composer opens.
# They stand on the rewrite suggestions, util and ICU, so the target builds those alone.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_benchmark(prompts_bench SOURCES prompts_bench.cpp ${CMAKE_SOURCE_DIR}/assist/prompts/rule_prompts.cpp
  ${CMAKE_SOURCE_DIR}/assist/rewrite/rewrite.cpp ${CMAKE_SOURCE_DIR}/assist/rewrite/suggestions.cpp
  DEPENDS util fmt::fmt ICU::uc)
