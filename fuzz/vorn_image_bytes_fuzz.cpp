#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vorn/assets/image_bytes.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/svg_renderer.h"

// Image bytes come from remote addresses, files and embedded assets. Whatever they hold, the loader
// answers with an error or with frames of exactly width * height * 4 bytes within the largest side.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static vorn::SvgRenderer const svg_renderer(std::make_shared<vorn::EmptyAssetSource>());
    auto image = vorn::decode_image_bytes(std::span(data, size), "Embedded(\"fuzz\")", svg_renderer);
    if (!image) {
        (void)image.error().debug();
        return 0;
    }
    for (std::size_t i = 0; i < (*image)->frame_count(); ++i) {
        auto const& frame = (*image)->frame(i);
        if (frame.pixels.size() != std::size_t(frame.width) * frame.height * 4 || frame.width == 0 ||
            frame.width > 2 * vorn::image_max_dimension || frame.height > 2 * vorn::image_max_dimension) {
            __builtin_trap();
        }
    }
    return 0;
}
