# The settings' Vael section in the signed-in workspace over the stand-in and its realtime socket,
# remembering 1,000 notes over 200 days: a frame drawn afresh and a scrolled frame.
orlith_benchmark(vael_settings_bench SOURCES vael_settings_bench.cpp DEPENDS workspace standin vorn_linux)
