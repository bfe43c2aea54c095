# The decoders alone, without the rest of the framework.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FUZZ_VORN_SCENE_DEPS REQUIRED IMPORTED_TARGET librsvg-2.0 cairo fontconfig spng libjpeg libgif libwebp libwebpdemux libtiff-4)
find_package(OpenEXR CONFIG REQUIRED)
file(GLOB vorn_scene_format_decoders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/vorn/scene/decoders/*.cpp)
set(vorn_scene_decoders
  ${vorn_scene_format_decoders}
  ${CMAKE_SOURCE_DIR}/vorn/scene/image.cpp
  ${CMAKE_SOURCE_DIR}/vorn/scene/svg_renderer.cpp
  ${CMAKE_SOURCE_DIR}/vorn/scene/tiff_decoder.cpp)
orlith_fuzzer(fuzz_vorn_image SOURCES vorn_image_fuzz.cpp ${vorn_scene_decoders} DEPENDS util PkgConfig::FUZZ_VORN_SCENE_DEPS OpenEXR::OpenEXRCore)
orlith_fuzzer(fuzz_vorn_svg SOURCES vorn_svg_fuzz.cpp ${vorn_scene_decoders} DEPENDS util PkgConfig::FUZZ_VORN_SCENE_DEPS OpenEXR::OpenEXRCore)
target_include_directories(fuzz_vorn_image PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(fuzz_vorn_svg PRIVATE ${CMAKE_SOURCE_DIR})
