# Reading along's work on the 100,000-word page: a typed character's walk of the blocks and the
# margin's passages, a finished paragraph handed on, and the word count. The page's own sources,
# without the workspace around them.
find_package(ICU REQUIRED COMPONENTS uc)
orlith_benchmark(vael_follow_bench
  SOURCES vael_follow_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/follow/page.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/follow/watcher.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/milestones.cpp
  DEPENDS api document util ICU::uc)
target_include_directories(vael_follow_bench PRIVATE ${CMAKE_SOURCE_DIR})
