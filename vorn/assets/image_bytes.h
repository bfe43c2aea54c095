#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "vorn/assets/image_cache_error.h"
#include "vorn/scene/image.h"

namespace vorn {

class SvgRenderer;

using ImageLoadResult = std::expected<std::shared_ptr<RenderImage const>, ImageCacheError>;

// Decodes bytes fetched from outside into frames at scale 1, or SVG text through the renderer.
// `origin` is the debug form of where the bytes came from, for messages.
[[nodiscard]] ImageLoadResult decode_image_bytes(std::span<std::uint8_t const> bytes, std::string_view origin,
                                   SvgRenderer const& svg_renderer);

// The same for bytes that must be a raster picture: SVG text is refused like any other format
// without a decoder, so no XML parser ever sees them.
[[nodiscard]] ImageLoadResult decode_raster_bytes(std::span<std::uint8_t const> bytes, std::string_view origin);

// The first line of an error reply's body: invalid UTF-8 replaced, cut at the first line feed
// (with a carriage return before it), trailing white space removed.
std::string first_body_line(std::string_view body);

}  // namespace vorn
