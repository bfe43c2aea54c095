// A screenshot as a data URL.

#include "workspace/vael/apps/screenshot.h"

#include <cstdio>

#include <jpeglib.h>

#include "util/base64.h"
#include "vorn/assets/image_bytes.h"

namespace workspace::vael::apps {

std::vector<std::uint8_t> jpeg_of(std::span<std::uint8_t const> rgb, std::uint32_t width, std::uint32_t height, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With `out` null and `size` zero the library allocates the buffer itself and replaces it as
    // it grows. Both are settled only by jpeg_finish_compress, so the copy comes after that, and
    // the buffer is this function's to free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Forced to baseline: every table entry kept within 1 to 255.
    jpeg_set_quality(&info, quality, TRUE);
    // The defaults sample colour more coarsely than brightness. These factors must be set after
    // jpeg_set_defaults, which would overwrite them, and before the compression starts.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows lie tightly packed, so `rgb` must hold width x height x 3 bytes: at width 40, row 2
        // starts at byte 240. The cast only meets the library's non-const parameter.
        auto* row = const_cast<JSAMPLE*>(rgb.data() + static_cast<std::size_t>(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

std::optional<std::string> screenshot_data_url(::computer::apps::Image const& image, std::size_t longest)
{
    auto const bytes = util::base64::decode(image.data);
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    auto const decoded = vorn::decode_raster_bytes(*bytes, "a screenshot of the computer-use driver");
    if (!decoded || (*decoded)->frame_count() == 0) {
        return std::nullopt;
    }
    auto const& frame = (*decoded)->frame(0);
    if (frame.width == 0 || frame.height == 0) {
        return std::nullopt;
    }
    // Blue-green-red-alpha to red-green-blue; alpha is dropped.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
        rgb[j] = frame.pixels[i + 2];
        rgb[j + 1] = frame.pixels[i + 1];
        rgb[j + 2] = frame.pixels[i];
    }
    // Each try encodes the same pixels afresh, so losses don't add up. Base64 turns 3 bytes into 4
    // characters, and the limit counts the prefix too: a JPEG of 420,000 bytes already misses
    // 560,000 by those 23 characters.
    for (int const quality : {80, 60, 40}) {
        auto const jpeg = jpeg_of(rgb, frame.width, frame.height, quality);
        auto url = "data:image/jpeg;base64," + util::base64::encode(jpeg);
        if (url.size() <= longest) {
            return url;
        }
    }
    return std::nullopt;
}

}  // namespace workspace::vael::apps
