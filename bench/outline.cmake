# The page outline beside a page of a project with 500 scenes on 20 pages, in the signed-in
# workspace over the stand-in: a frame, a scrolled frame, a keystroke in a title edited in place,
# a frame with the planning card turning, a plan of 500 scenes applied, and the generation
# settings' popover.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(outline_bench SOURCES outline_bench.cpp DEPENDS workspace standin vorn_linux nlohmann_json::nlohmann_json)
