# The image loader's reading of outside bytes: format detection and every decoder behind it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_VORN_ASSETS_DEPS REQUIRED IMPORTED_TARGET librsvg-2.0 cairo fontconfig spng libjpeg libgif libwebp libwebpdemux libtiff-4)
find_package(OpenEXR CONFIG REQUIRED)
file(GLOB vorn_image_format_decoders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/vorn/scene/decoders/*.cpp)
orlith_fuzzer(fuzz_vorn_image_bytes
  SOURCES vorn_image_bytes_fuzz.cpp
          ${vorn_image_format_decoders}
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/image.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/svg_renderer.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/tiff_decoder.cpp
  DEPENDS util PkgConfig::FUZZ_VORN_ASSETS_DEPS OpenEXR::OpenEXRCore)
target_include_directories(fuzz_vorn_image_bytes PRIVATE ${CMAKE_SOURCE_DIR})
