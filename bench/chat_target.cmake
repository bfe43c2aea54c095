# An answer's quote found again in a 100,000-word page, as every hover of a pointer and every
# margin marker does.
orlith_benchmark(chat_target_bench
  SOURCES chat_target_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/chat/target_preview/page_text.cpp
  DEPENDS document util)
target_include_directories(chat_target_bench PRIVATE ${CMAKE_SOURCE_DIR})
