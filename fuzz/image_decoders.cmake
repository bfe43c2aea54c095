# The image decoders and the SVG renderer, compiled once for the three fuzz targets that read
# pictures (fuzz_vorn_image, fuzz_vorn_svg, fuzz_vorn_image_bytes) rather than once in each. The
# renderer draws through the SVG module, which each target gets beside itself (vorn/CMakeLists.txt).
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_IMAGE_DEPS REQUIRED IMPORTED_TARGET fontconfig spng libjpeg libgif libwebp libwebpdemux libtiff-4)
find_package(OpenEXR CONFIG REQUIRED)
file(GLOB fuzz_image_format_decoders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/vorn/scene/decoders/*.cpp)
add_library(fuzz_image_decoders OBJECT
  ${fuzz_image_format_decoders}
  ${CMAKE_SOURCE_DIR}/vorn/scene/image.cpp
  ${CMAKE_SOURCE_DIR}/vorn/scene/svg_renderer.cpp
  ${CMAKE_SOURCE_DIR}/vorn/scene/svg_tree.cpp
  ${CMAKE_SOURCE_DIR}/vorn/scene/tiff_decoder.cpp)
target_include_directories(fuzz_image_decoders PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(fuzz_image_decoders PUBLIC util PkgConfig::FUZZ_IMAGE_DEPS OpenEXR::OpenEXRCore)
target_compile_options(fuzz_image_decoders PRIVATE ${ORLITH_COVERAGE_FLAGS})
orlith_warnings(fuzz_image_decoders)
