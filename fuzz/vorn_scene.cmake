orlith_fuzzer(fuzz_vorn_image SOURCES vorn_image_fuzz.cpp DEPENDS vorn)
orlith_fuzzer(fuzz_vorn_svg SOURCES vorn_svg_fuzz.cpp DEPENDS vorn)
