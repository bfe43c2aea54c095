# The shared document against yjs on the same machine in the same run: a real editing trace
# replayed, encoded and decoded (the yjs figures come from testing/collab/bench-yjs.mjs).
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
orlith_benchmark(collab_bench SOURCES collab_bench.cpp DEPENDS collab_yjs nlohmann_json::nlohmann_json ZLIB::ZLIB)
