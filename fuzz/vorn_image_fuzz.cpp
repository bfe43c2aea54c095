#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "vorn/scene/image.h"

// Images come from the clipboard, drops and downloads. The first byte picks the declared format;
// every decoder must answer with frames of exactly width * height * 4 bytes or an error.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::span<std::uint8_t const> bytes(data + 1, size - 1);
    auto check = [](vorn::ImageFrame const& f) {
        if (f.pixels.size() != std::size_t(f.width) * f.height * 4) {
            __builtin_trap();
        }
    };
    switch (data[0] % 4) {
    case 0:
        if (auto gif = vorn::decode_gif_frames(bytes)) {
            for (auto const& f : *gif) check(f);
        }
        break;
    case 1:
        if (auto webp = vorn::decode_webp_frames(bytes)) {
            for (auto const& f : *webp) check(f);
        }
        break;
    case 2: (void)vorn::exif_orientation(bytes); break;
    default: {
        using F = vorn::DecoderFormat;
        constexpr F formats[] = {F::Png, F::Jpeg, F::Bmp, F::Pnm, F::Ico, F::Tiff, F::Dds, F::Hdr, F::OpenExr, F::Qoi, F::Farbfeld};
        auto format = formats[(data[0] / 4) % std::size(formats)];
        if (auto frame = vorn::decode_static_image(bytes, format)) {
            check(*frame);
        }
    }
    }
    return 0;
}
