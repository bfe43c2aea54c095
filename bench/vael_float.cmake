# The companion's frames in a signed-in workspace over the stand-in, drawn through the real text
# system: docked beside a page, and afloat in its window over the work area.
orlith_benchmark(vael_float_bench SOURCES vael_float_bench.cpp DEPENDS workspace standin vorn_linux)
