# The companion's use of the writer's other applications, each part without what lies around it:
# a driver's answer line read to what it said, a screenshot made into the JPEG the service takes,
# a call of ten thousand objects checked, and the open applications made of a busy display.
pkg_check_modules(BENCH_COMPUTER_USE_IMAGES REQUIRED IMPORTED_TARGET librsvg-2.0 cairo fontconfig spng libjpeg libgif libwebp libwebpdemux libtiff-4 zlib)
find_package(OpenEXR CONFIG REQUIRED)
file(GLOB bench_computer_use_decoders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/vorn/scene/decoders/*.cpp)
orlith_benchmark(computer_use_bench
  SOURCES computer_use_bench.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/apps/screenshot.cpp
          ${CMAKE_SOURCE_DIR}/workspace/vael/actions/tool_checks.cpp ${CMAKE_SOURCE_DIR}/workspace/vael/actions/refused.cpp
          ${bench_computer_use_decoders} ${CMAKE_SOURCE_DIR}/vorn/scene/image.cpp
          ${CMAKE_SOURCE_DIR}/vorn/assets/image_bytes.cpp ${CMAKE_SOURCE_DIR}/vorn/assets/image_cache_error.cpp
          ${CMAKE_SOURCE_DIR}/vorn/scene/tiff_decoder.cpp ${CMAKE_SOURCE_DIR}/vorn/scene/svg_renderer.cpp
  DEPENDS computer computer_desktop api nlohmann_json::nlohmann_json PkgConfig::BENCH_COMPUTER_USE_IMAGES OpenEXR::OpenEXRCore)
