#pragma once

#include <cstdint>
#include <span>

namespace vorn {

// The format of image bytes, told by their leading bytes.
enum class DetectedImageFormat : std::uint8_t {
    Png, Jpeg, Gif, Webp, Tiff, Dds, Bmp, Ico, Hdr, Avif, OpenExr, Qoi, Pnm, Farbfeld,
    // No raster signature, but the text of an XML document with an <svg> element.
    Svg,
    Unknown,
};

DetectedImageFormat detect_image_format(std::span<std::uint8_t const> bytes);

}  // namespace vorn
