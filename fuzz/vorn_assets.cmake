# The reading of outside image bytes: the loader's format detection and every decoder behind it,
# and the workspace's recognising of downloaded pictures with the decoding the image element does.
orlith_fuzzer(fuzz_vorn_image_bytes
  SOURCES vorn_image_bytes_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
          ${CMAKE_SOURCE_DIR}/workspace/covers/decode.cpp
  DEPENDS fuzz_image_decoders)
