# The image loader's reading of outside bytes: format detection and every decoder behind it.
orlith_fuzzer(fuzz_vorn_image_bytes
  SOURCES vorn_image_bytes_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
  DEPENDS fuzz_image_decoders)
