// Any bytes as a fetched picture, decoded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vorn/assets/image_bytes.h"
#include "vorn/scene/asset_source.h"
#include "vorn/scene/svg_renderer.h"
#include "util/log.h"
#include "workspace/covers/decode.h"

namespace {

void check(vorn::RenderImage const& image)
{
    for (std::size_t i = 0; i < image.frame_count(); ++i) {
        auto const& frame = image.frame(i);
        if (frame.pixels.size() != std::size_t(frame.width) * frame.height * 4 || frame.width == 0 ||
            frame.width > 2 * vorn::image_max_dimension || frame.height > 2 * vorn::image_max_dimension) {
            __builtin_trap();
        }
    }
}

}  // namespace

// Image bytes come from remote addresses, files and embedded assets. Whatever they hold, the loader
// answers with an error or with frames of exactly width * height * 4 bytes within the largest side.
// Downloaded pictures (covers, the account's photo) are first recognised by their leading bytes,
// which keep them unchanged, and then decoded by the format they declare, as the image element does.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static vorn::SvgRenderer const svg_renderer(std::make_shared<vorn::EmptyAssetSource>());
    // Most inputs are no picture, and each would log its warning.
    static bool const quiet = (util::log::init(util::log::Filter::parse("off")), true);
    (void)quiet;
    auto image = vorn::decode_image_bytes(std::span(data, size), "Embedded(\"fuzz\")", svg_renderer);
    if (image) {
        check(**image);
    } else {
        (void)image.error().debug();
    }

    auto const recognised = workspace::covers::decode(std::vector<std::uint8_t>(data, data + size));
    if (!recognised) {
        return 0;
    }
    if (recognised->bytes().size() != size || !std::equal(recognised->bytes().begin(), recognised->bytes().end(), data)) {
        __builtin_trap();
    }
    if (auto decoded = recognised->to_image_data(svg_renderer)) {
        check(**decoded);
    }
    return 0;
}
