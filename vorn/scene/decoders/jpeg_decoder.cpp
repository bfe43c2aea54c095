// Decoding baseline and progressive JPEGs, turned by their EXIF orientation.

#include "vorn/scene/decoders/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <string_view>

#include <jpeglib.h>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

// Every block of every component takes at least one bit of Huffman code, and a block of the
// least sampled component covers at most 32 × 32 pixels: one stored byte cannot show more than
// 8 × 1,024 pixels.
constexpr std::uint64_t huffman_pixels_per_byte = 8 * 1024;
// Each scan of a progressive picture walks all its coefficients again; writers use about ten.
constexpr int most_scans = 100;

// libjpeg reports a fatal error by calling `error_exit`, which must not return: it jumps back to
// the step that was running. The steps below hold nothing with a destructor, so the jump skips no
// clean-up; the decompressor itself is destroyed by its owner.
struct Decompressor {
    explicit Decompressor(std::span<std::uint8_t const> bytes) : bytes(bytes)
    {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = on_error;
        errors.emit_message = [](j_common_ptr, int) {};  // warnings (data ending early) stay quiet
        progress.progress_monitor = on_progress;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(Decompressor const&) = delete;
    Decompressor& operator=(Decompressor const&) = delete;

    static Decompressor& of(j_common_ptr info) { return *static_cast<Decompressor*>(info->client_data); }

    [[noreturn]] static void on_error(j_common_ptr info)
    {
        auto& self = of(info);
        info->err->format_message(info, self.message);
        std::longjmp(self.jump, 1);
    }

    static void on_progress(j_common_ptr info)
    {
        auto& self = of(info);
        if (self.info.input_scan_number > most_scans) {
            std::snprintf(self.message, sizeof self.message, "the JPEG has more than %d scans", most_scans);
            std::longjmp(self.jump, 1);
        }
    }

    std::span<std::uint8_t const> bytes;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    std::uint8_t* out = nullptr;
};

void read_header(Decompressor& d)
{
    jpeg_create_decompress(&d.info);
    // Creating clears everything but the error manager and the client data.
    d.info.client_data = &d;
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = long(image_memory_limit);
    jpeg_mem_src(&d.info, d.bytes.data(), static_cast<unsigned long>(d.bytes.size()));
    jpeg_read_header(&d.info, TRUE);
    bool ink = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGRA;
    // Both give four bytes a pixel, at the stored size: the frame is allocated from these.
    jpeg_calc_output_dimensions(&d.info);
}

void read_pixels(Decompressor& d)
{
    jpeg_start_decompress(&d.info);
    std::size_t stride = std::size_t(d.info.output_width) * 4;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = d.out + stride * d.info.output_scanline;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    // The rest of the file is not read: a picture whose rows are all there is shown whatever
    // trails it.
}

bool run(Decompressor& d, void (*step)(Decompressor&))
{
    if (setjmp(d.jump) != 0) {
        return false;
    }
    step(d);
    return true;
}

// The EXIF block of the APP1 segment, if there is one before the picture data.
std::span<std::uint8_t const> exif_block(std::span<std::uint8_t const> bytes)
{
    std::size_t i = 2;
    while (i + 4 <= bytes.size() && bytes[i] == 0xff) {
        std::uint8_t marker = bytes[i + 1];
        if (marker == 0xda || marker == 0xd9) {
            break;
        }
        std::size_t length = std::size_t(bytes[i + 2]) << 8 | bytes[i + 3];
        if (length < 2 || i + 2 + length > bytes.size()) {
            break;
        }
        auto segment = bytes.subspan(i + 4, length - 2);
        if (marker == 0xe1 && samples::starts_with(segment, std::string_view("Exif\0\0", 6))) {
            return segment.subspan(6);
        }
        i += 2 + length;
    }
    return {};
}

// Inverted CMYK (as stored with an Adobe marker, and as libjpeg gives YCCK) to opaque BGRA.
void ink_to_bgra(std::vector<std::uint8_t>& pixels)
{
    auto scale = [](unsigned value, unsigned k) { return std::uint8_t((value * k + 127) / 255); };
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        std::uint8_t* p = &pixels[i];
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        p[0] = scale(y, k);
        p[1] = scale(m, k);
        p[2] = scale(c, k);
        p[3] = 255;
    }
}

}  // namespace

util::Result<ImageFrame> decode_jpeg(std::span<std::uint8_t const> bytes)
{
    Decompressor d(bytes);
    if (!run(d, read_header)) {
        return std::unexpected(decoder_error(d.message, creating_decoder));
    }
    auto const& info = d.info;
    // Arithmetic coding has no least cost per block, so its size claims cannot be checked.
    if (info.arith_code) {
        return std::unexpected(decoder_error("arithmetic-coded JPEG is not supported", creating_decoder));
    }
    auto size = checked_rgba_size(info.output_width, info.output_height, creating_decoder);
    ORLITH_TRY(size);
    if (info.output_components != 4) {
        return std::unexpected(decoder_error("the JPEG's colours cannot be shown", creating_decoder));
    }
    if (!data_can_fill(std::uint64_t(info.output_width) * info.output_height, bytes.size(), huffman_pixels_per_byte)) {
        return std::unexpected(decoder_error("the JPEG data is too short for its size", creating_decoder));
    }
    auto frame = new_frame(info.output_width, info.output_height);
    ORLITH_TRY(frame);
    d.out = frame->pixels.data();
    if (!run(d, read_pixels)) {
        return std::unexpected(decoder_error(d.message, decoding_image));
    }
    if (info.out_color_space == JCS_CMYK) {
        ink_to_bgra(frame->pixels);
    }
    apply_orientation(*frame, exif_orientation(exif_block(bytes)));
    return std::move(*frame);
}

}  // namespace vorn
