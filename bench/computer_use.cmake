# The companion's use of the writer's other applications, each part without what lies around it:
# a driver's answer line read to what it said, a screenshot made into the JPEG the service takes,
# a call of ten thousand objects checked, and the open applications made of a busy display.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(computer_use_bench SOURCES computer_use_bench.cpp DEPENDS workspace computer_desktop nlohmann_json::nlohmann_json)
