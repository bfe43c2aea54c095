# The context benchmark reads the stand-in's seeded 100,000-word draft; only the library's two
# sources come along, not the stand-in's servers. The turn's benchmarks take the turn record's one
# source, without the workspace around it.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(vael_bench
  SOURCES vael_bench.cpp ${CMAKE_SOURCE_DIR}/testing/service/seed.cpp ${CMAKE_SOURCE_DIR}/testing/service/library.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/turn.cpp
  DEPENDS api nlohmann_json::nlohmann_json)
