// Telling an image's format by its leading bytes.

#include "vorn/scene/decoders/detect_format.h"

#include <cstring>
#include <string_view>

namespace vorn {

namespace {

// Tests the leading bytes against fixed signatures, one after another, and returns at the first
// match; only when none fits is the input searched as SVG text. Both helpers stay inside the span
// whatever its length, so empty or very short input comes out as Unknown.
bool has_prefix(std::span<std::uint8_t const> bytes, std::string_view magic, std::size_t at = 0)
{
    return bytes.size() >= at + magic.size() && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// A UTF-8 byte order mark and white space may precede the first '<', and "<svg" may follow
// anywhere, so an XML declaration or comment ahead of the root element is accepted.
bool looks_like_svg(std::span<std::uint8_t const> bytes)
{
    std::string_view text(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    auto start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text[start] == '<' && text.find("<svg") != std::string_view::npos;
}

}  // namespace

DetectedImageFormat detect_image_format(std::span<std::uint8_t const> bytes)
{
    using F = DetectedImageFormat;
    if (has_prefix(bytes, "\x89PNG\r\n\x1a\n")) return F::Png;
    if (has_prefix(bytes, "\xFF\xD8\xFF")) return F::Jpeg;
    if (has_prefix(bytes, "GIF89a") || has_prefix(bytes, "GIF87a")) return F::Gif;
    // Bytes 4 to 7 hold the RIFF length, which varies, so the second test skips to 8.
    if (has_prefix(bytes, "RIFF") && has_prefix(bytes, "WEBP", 8)) return F::Webp;
    // The explicit length keeps the zero byte: a view made from the bare literal would end there,
    // and "MM" alone would match.
    if (has_prefix(bytes, std::string_view("MM\0*", 4)) || has_prefix(bytes, std::string_view("II*\0", 4))) return F::Tiff;
    if (has_prefix(bytes, "DDS ")) return F::Dds;
    if (has_prefix(bytes, "BM")) return F::Bmp;
    if (has_prefix(bytes, std::string_view("\0\0\1\0", 4))) return F::Ico;
    if (has_prefix(bytes, "#?RADIANCE")) return F::Hdr;
    if (has_prefix(bytes, std::string_view("\0\0", 2)) && has_prefix(bytes, "ftypavif", 4)) return F::Avif;
    if (has_prefix(bytes, "\x76\x2F\x31\x01")) return F::OpenExr;
    if (has_prefix(bytes, "qoif")) return F::Qoi;
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7') return F::Pnm;
    if (has_prefix(bytes, "farbfeld")) return F::Farbfeld;
    return looks_like_svg(bytes) ? F::Svg : F::Unknown;
}

}  // namespace vorn
