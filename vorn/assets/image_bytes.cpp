// Decoding fetched image bytes into frames, or SVG text through the renderer.

#include "vorn/assets/image_bytes.h"

#include <vector>

#include "vorn/scene/decoders/detect_format.h"
#include "vorn/scene/svg_renderer.h"
#include "util/utf8.h"

namespace vorn {

namespace {

// Turns a block of image bytes into shared, immutable frames by detecting the format from the
// bytes themselves and picking a decoder for it. The general entry point sends SVG text to the
// renderer and passes the rest to the raster entry point, which can also be called directly and
// refuses SVG. Still pictures become a one-frame image, animations keep their frame list, and
// failures come back as an `ImageCacheError` whose variant tells which stage failed.
std::shared_ptr<RenderImage const> still(ImageFrame frame)
{
    std::vector<ImageFrame> frames;
    frames.push_back(std::move(frame));
    return std::make_shared<RenderImage const>(std::move(frames));
}

// Decoder failures end as `Other`, whatever the format; the `Image` variant comes from the
// animation path.
[[nodiscard]] ImageLoadResult decode_still(std::span<std::uint8_t const> bytes, DecoderFormat format)
{
    auto frame = decode_static_image(bytes, format);
    if (!frame) {
        return std::unexpected(ImageCacheError::other(std::move(frame.error())));
    }
    return still(std::move(*frame));
}

// An animation's frames. The decoders compose every frame onto the canvas; a decoder that cannot
// even start is an `Image` error, one that got no frame out is `Other`.
[[nodiscard]] ImageLoadResult decode_animation(util::Result<std::vector<ImageFrame>> frames, std::string_view kind,
                                 std::string_view origin)
{
    if (frames) {
        return std::make_shared<RenderImage const>(std::move(*frames));
    }
    auto const& error = frames.error();
    // Told apart by the text of the error, so rewording either message in the decoders would
    // silently turn an `Image` error into an `Other`. The answer is kept in a bool because the
    // error is moved from below.
    bool no_decoder = error.message() == "creating image decoder" || error.message().starts_with("the bytes are not");
    if (no_decoder) {
        return std::unexpected(ImageCacheError::image(std::move(frames.error())));
    }
    // `kind` and `origin` serve only this message; the decoder's own error stays wrapped beneath
    // it.
    return std::unexpected(ImageCacheError::other(util::Error::wrap(
        std::move(frames.error()), fmt::format("{} could not be decoded: all frames failed ({})", kind, origin))));
}

}  // namespace

ImageLoadResult decode_image_bytes(std::span<std::uint8_t const> bytes, std::string_view origin,
                                   SvgRenderer const& svg_renderer)
{
    // The raster path detects the format again for itself, so it keeps refusing SVG even when
    // called without this check.
    if (detect_image_format(bytes) != DetectedImageFormat::Svg) {
        return decode_raster_bytes(bytes, origin);
    }
    auto image = svg_renderer.render_single_frame(bytes, 1.0f);
    if (!image) {
        return std::unexpected(ImageCacheError::svg(std::move(image.error())));
    }
    return std::move(*image);
}

ImageLoadResult decode_raster_bytes(std::span<std::uint8_t const> bytes, std::string_view origin)
{
    using F = DetectedImageFormat;
    switch (detect_image_format(bytes)) {
    case F::Png: return decode_still(bytes, DecoderFormat::Png);
    case F::Jpeg: return decode_still(bytes, DecoderFormat::Jpeg);
    case F::Tiff: return decode_still(bytes, DecoderFormat::Tiff);
    case F::Dds: return decode_still(bytes, DecoderFormat::Dds);
    case F::Bmp: return decode_still(bytes, DecoderFormat::Bmp);
    case F::Ico: return decode_still(bytes, DecoderFormat::Ico);
    case F::Hdr: return decode_still(bytes, DecoderFormat::Hdr);
    case F::OpenExr: return decode_still(bytes, DecoderFormat::OpenExr);
    case F::Qoi: return decode_still(bytes, DecoderFormat::Qoi);
    case F::Pnm: return decode_still(bytes, DecoderFormat::Pnm);
    case F::Farbfeld: return decode_still(bytes, DecoderFormat::Farbfeld);
    case F::Gif: return decode_animation(decode_gif_frames(bytes), "GIF", origin);
    // One format covers both cases here: a WebP without animation takes the still decoder, so its
    // failure is an `Other` even when no decoder could be made.
    case F::Webp:
        if (!is_animated_webp(bytes)) {
            return decode_still(bytes, DecoderFormat::Webp);
        }
        return decode_animation(decode_webp_frames(bytes), "WebP", origin);
    case F::Svg:
        return std::unexpected(
            ImageCacheError::other(util::Error("SVG text is not a raster image").context("creating image decoder")));
    case F::Avif:
        return std::unexpected(
            ImageCacheError::other(util::Error("no decoder for AVIF images").context("creating image decoder")));
    case F::Unknown: break;
    }
    // Bytes in no known format are not SVG text either: the XML parser never sees them.
    return std::unexpected(
        ImageCacheError::other(util::Error("the bytes are in no known image format").context("creating image decoder")));
}

std::string first_body_line(std::string_view body)
{
    // Without a line feed, `find` gives `npos` and the whole body is taken. Replacing invalid
    // UTF-8 first lets the loop below step back over whole characters.
    std::string line = util::utf8::lossy(body.substr(0, body.find('\n')));
    while (!line.empty()) {
        // "Not Found\r\nmore" is cut to "Not Found\r", then the carriage return goes and "Not
        // Found" is left. White space may take several bytes, so a whole character is erased at a
        // time; a blank line ends up empty.
        std::size_t start = util::utf8::previous_char_start(line, line.size());
        if (!util::utf8::is_white_space(util::utf8::decode_lossy(line, start).c)) {
            break;
        }
        line.erase(start);
    }
    return line;
}

}  // namespace vorn
