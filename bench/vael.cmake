# The context benchmark reads the stand-in's seeded 100,000-word draft; only the library's two
# sources come along, not the stand-in's servers.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(vael_bench
  SOURCES vael_bench.cpp ${CMAKE_SOURCE_DIR}/testing/service/seed.cpp ${CMAKE_SOURCE_DIR}/testing/service/library.cpp
  DEPENDS api nlohmann_json::nlohmann_json)
