orlith_benchmark(text_bench SOURCES text_bench.cpp DEPENDS vorn vorn_linux)
# The benchmark shapes with the tests' fontconfig configuration, so its figures do not depend on
# the fonts of the machine.
