# Libraries found once for the whole tree. Areas that need more find them in their own folder.

find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
if(ORLITH_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORLITH_BENCH)
  find_package(benchmark REQUIRED)
endif()
find_package(PkgConfig REQUIRED)
