# The Rewrite recipe's choice of a passage over the blocks of the page as the companion's context
# lists them.
orlith_benchmark(guidance_bench
  SOURCES guidance_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/guidance/demonstration/recipes/passage.cpp)
target_include_directories(guidance_bench PRIVATE ${CMAKE_SOURCE_DIR})
