# The image loader's reading of outside bytes: format detection and every decoder behind it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_VORN_ASSETS_DEPS REQUIRED IMPORTED_TARGET librsvg-2.0 cairo fontconfig libwebp libwebpdemux libtiff-4)
orlith_fuzzer(fuzz_vorn_image_bytes
  SOURCES vorn_image_bytes_fuzz.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/image.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/svg_renderer.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/stb_image.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/tiff_decoder.cpp
  DEPENDS util PkgConfig::FUZZ_VORN_ASSETS_DEPS)
target_include_directories(fuzz_vorn_image_bytes PRIVATE ${CMAKE_SOURCE_DIR})
