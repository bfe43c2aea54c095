#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "vorn/scene/asset_source.h"
#include "vorn/scene/svg_renderer.h"

// SVG pictures come from outside; a parse or render failure must be an error, never a crash, and a
// mask must hold one byte per pixel.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static vorn::SvgRenderer renderer(std::make_shared<vorn::EmptyAssetSource>());
    std::span<std::uint8_t const> bytes(data, size);
    auto mask = renderer.render_alpha_mask("fuzz", {vorn::DevicePixels(32), vorn::DevicePixels(32)}, bytes);
    if (mask && *mask && (*mask)->alpha.size() != std::size_t((*mask)->size.width.value) * (*mask)->size.height.value) {
        __builtin_trap();
    }
    return 0;
}
