# The decoders alone, without the rest of the framework.
orlith_fuzzer(fuzz_vorn_image SOURCES vorn_image_fuzz.cpp DEPENDS fuzz_image_decoders)
orlith_fuzzer(fuzz_vorn_svg SOURCES vorn_svg_fuzz.cpp DEPENDS fuzz_image_decoders)
