# The settings' Voice & Style section in the signed-in workspace over the stand-in, with both
# feature cards: a frame drawn afresh, a scrolled frame, a keystroke in an instructions field to
# its next frame, and a keystroke in the model picker's filter over 200 models.
find_package(nlohmann_json REQUIRED)
orlith_benchmark(voice_bench SOURCES voice_bench.cpp DEPENDS workspace standin vorn_linux nlohmann_json::nlohmann_json)
