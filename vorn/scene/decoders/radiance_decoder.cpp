// Decoding Radiance HDR pictures.

#include "vorn/scene/decoders/radiance_decoder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/samples.h"

namespace vorn {

namespace {

using Rgbe = std::array<std::uint8_t, 4>;

// Scanlines of these widths may be run-length encoded per component; others are always flat.
constexpr std::size_t shortest_encoded_line = 8;
// The length in a scanline's marker has 15 bits, because the top bit of its third byte must be
// clear.
constexpr std::size_t longest_encoded_line = 0x7fff;

// For failures met once scanlines are being read.
util::Error data_error(char const* message) { return decoder_error(message, decoding_image); }

struct Resolution {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool bottom_up = false;     // "+Y": the first scanline is the bottom row
    bool right_to_left = false; // "-X"
};

// A cursor over the file, shared by the header and scanline readers. `at_` never passes the end,
// so the subtractions in `take` and `left` cannot wrap. Lines handed out are views into the bytes,
// not copies.
class Reader {
public:
    explicit Reader(std::span<std::uint8_t const> bytes) : bytes_(bytes) {}

    // A header line without its line feed, or a carriage return before it.
    bool line(std::string_view& out)
    {
        std::size_t end = at_;
        while (end < bytes_.size() && bytes_[end] != '\n') ++end;
        // Text that ends without a line feed is no line; `out` and the position stay as they were.
        if (end == bytes_.size()) {
            return false;
        }
        out = {reinterpret_cast<char const*>(bytes_.data() + at_), end - at_};
        if (out.ends_with('\r')) {
            out.remove_suffix(1);
        }
        at_ = end + 1;
        return true;
    }

    // All or nothing: when fewer than `n` bytes are left, none is consumed.
    bool take(std::uint8_t* out, std::size_t n)
    {
        if (bytes_.size() - at_ < n) {
            return false;
        }
        std::copy_n(bytes_.data() + at_, n, out);
        at_ += n;
        return true;
    }

    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::span<std::uint8_t const> bytes_;
    std::size_t at_ = 0;
};

// One axis of the resolution line, such as "-Y 480": its sign, letter and length.
bool axis(std::string_view& text, char letter, bool& positive, std::uint32_t& length)
{
    while (text.starts_with(' ')) text.remove_prefix(1);
    if (text.size() < 3 || (text[0] != '-' && text[0] != '+') || text[1] != letter || text[2] != ' ') {
        return false;
    }
    positive = text[0] == '+';
    text.remove_prefix(3);
    // Parsing into an unsigned type refuses a second sign, and a number past 32 bits is an error
    // rather than a wrapped length.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error != std::errc()) {
        return false;
    }
    // The rest stays in `text` for the next call: "-Y 480 +X 640" leaves " +X 640", then nothing.
    text.remove_prefix(std::size_t(end - text.data()));
    return true;
}

util::Result<Resolution> read_header(Reader& reader)
{
    std::string_view line;
    if (!reader.line(line) || !line.starts_with("#?")) {
        return std::unexpected(header_error("the Radiance header is truncated"));
    }
    // A header without a FORMAT line is taken as RGBE; with several, the last one decides.
    bool rgbe = true;
    // Variables up to the empty line; only the pixel format matters to the picture.
    for (;;) {
        if (!reader.line(line)) {
            return std::unexpected(header_error("the Radiance header is truncated"));
        }
        if (line.empty()) {
            break;
        }
        if (line.starts_with("FORMAT=")) {
            rgbe = line == "FORMAT=32-bit_rle_rgbe";
        }
    }
    if (!rgbe) {
        return std::unexpected(header_error("the Radiance pixel format is not RGBE"));
    }
    Resolution resolution;
    bool y_up = false, x_right = false;
    // Y must come first, which makes each scanline a row. A file that names X first stores columns
    // and is refused, as is text after the second length.
    if (!reader.line(line) || !axis(line, 'Y', y_up, resolution.height) || !axis(line, 'X', x_right, resolution.width) ||
        !line.empty()) {
        return std::unexpected(header_error("the Radiance resolution is not rows of pixels"));
    }
    resolution.bottom_up = y_up;
    resolution.right_to_left = !x_right;
    return resolution;
}

// A flat scanline of whole RGBE pixels, where a pixel of 1, 1, 1, n repeats the one before it n
// times, shifted 8 bits further for each such pixel in a row.
util::Result<void> read_flat(Reader& reader, std::vector<Rgbe>& line, Rgbe first)
{
    // `first` was already taken from the reader by `read_scanline` to look for the marker, so the
    // first turn of the loop uses it instead of reading.
    std::size_t x = 0;
    int shift = 0;
    Rgbe px = first;
    for (bool have = true; x < line.size();) {
        if (!have && !reader.take(px.data(), 4)) {
            return std::unexpected(data_error("the Radiance data ends early"));
        }
        have = false;
        if (px[0] == 1 && px[1] == 1 && px[2] == 1) {
            // A run needs a pixel before it in the same scanline. Shifts of 0, 8 and 16 are
            // accepted, so a fourth run pixel in a row is refused.
            if (x == 0 || shift > 16) {
                return std::unexpected(data_error("a Radiance run repeats nothing"));
            }
            // Successive counts are digits in base 256, lowest first: 1, 1, 1, 4 then 1, 1, 1, 1
            // repeat the pixel 4 + 256 = 260 times.
            std::size_t count = std::size_t(px[3]) << shift;
            if (count > line.size() - x) {
                return std::unexpected(data_error("a Radiance run passes the end of its scanline"));
            }
            // Run pixels are never stored themselves, so `line[x - 1]` is still the last real
            // pixel even after several runs in a row.
            std::fill_n(line.begin() + long(x), count, line[x - 1]);
            x += count;
            shift += 8;
        } else {
            line[x++] = px;
            shift = 0;
        }
    }
    return {};
}

// A scanline whose four components follow one another, each in runs and literal stretches.
util::Result<void> read_encoded(Reader& reader, std::vector<Rgbe>& line)
{
    // Each pass fills one byte of every pixel, in the order red, green, blue, exponent. A run
    // cannot continue into the next component.
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t x = 0; x < line.size();) {
            std::uint8_t count = 0;
            if (!reader.take(&count, 1)) {
                return std::unexpected(data_error("the Radiance data ends early"));
            }
            // 128 is still a literal stretch of 128 bytes; 129 is a run of 1 and 255 a run of 127.
            bool run = count > 128;
            std::size_t n = run ? count - 128u : count;
            if (n == 0 || n > line.size() - x) {
                return std::unexpected(data_error("a Radiance run passes the end of its scanline"));
            }
            std::uint8_t value = 0;
            for (std::size_t k = 0; k < n; ++k) {
                // A run reads its value once, a literal stretch reads one for each pixel.
                if ((k == 0 || !run) && !reader.take(&value, 1)) {
                    return std::unexpected(data_error("the Radiance data ends early"));
                }
                line[x++][c] = value;
            }
        }
    }
    return {};
}

// The first four bytes tell the two forms apart: either the marker of an encoded scanline, which
// is then dropped, or the first flat pixel, which is passed on.
util::Result<void> read_scanline(Reader& reader, std::vector<Rgbe>& line)
{
    Rgbe start{};
    if (!reader.take(start.data(), 4)) {
        return std::unexpected(data_error("the Radiance data ends early"));
    }
    bool encodable = line.size() >= shortest_encoded_line && line.size() <= longest_encoded_line;
    if (encodable && start[0] == 2 && start[1] == 2 && !(start[2] & 0x80)) {
        // The marker repeats the width, high byte first: 2, 2, 2, 128 stands for 2 * 256 + 128 =
        // 640 pixels.
        if ((std::size_t(start[2]) << 8 | start[3]) != line.size()) {
            return std::unexpected(data_error("a Radiance scanline has the wrong length"));
        }
        return read_encoded(reader, line);
    }
    return read_flat(reader, line, start);
}

// A mantissa in 256ths scaled by the shared exponent; a zero mantissa stays black.
std::uint8_t component(std::uint8_t mantissa, std::uint8_t exponent)
{
    // 136 is the exponent's bias of 128 plus 8 for the division by 256. Mantissa 128 with exponent
    // 128 is 0.5 and gives 128; with exponent 129 it is 1.0 and gives 255.
    return samples::unorm8(float(std::ldexp(mantissa, int(exponent) - 136)));
}

}  // namespace

util::Result<ImageFrame> decode_radiance(std::span<std::uint8_t const> bytes)
{
    Reader reader(bytes);
    auto resolution = read_header(reader);
    ORLITH_TRY(resolution);
    if (auto size = checked_rgba_size(resolution->width, resolution->height, creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    // Every scanline takes at least four bytes, whatever its runs.
    if (std::uint64_t(resolution->height) * 4 > reader.left()) {
        return std::unexpected(header_error("the Radiance data is too short for its size"));
    }
    auto frame = new_frame(resolution->width, resolution->height);
    ORLITH_TRY(frame);
    // One buffer serves all rows; a successful read overwrites every pixel of it.
    std::vector<Rgbe> line(resolution->width);
    for (std::size_t row = 0; row < resolution->height; ++row) {
        if (auto read = read_scanline(reader, line); !read) {
            return std::unexpected(std::move(read.error()));
        }
        // Scanlines are read in file order and only placed differently: in a bottom-up picture of
        // 480 rows, the first goes to row 479.
        std::size_t y = resolution->bottom_up ? resolution->height - 1 - row : row;
        for (std::size_t i = 0; i < line.size(); ++i) {
            std::size_t x = resolution->right_to_left ? line.size() - 1 - i : i;
            auto const& px = line[i];
            std::uint8_t* out = frame->pixels.data() + (y * resolution->width + x) * 4;
            // An exponent of 0 means black whatever the mantissas hold.
            bool black = px[3] == 0;
            // The stored order is red, green, blue, so the indices run backwards to give BGRA.
            out[0] = black ? 0 : component(px[2], px[3]);
            out[1] = black ? 0 : component(px[1], px[3]);
            out[2] = black ? 0 : component(px[0], px[3]);
            // The fourth stored byte is the exponent, not an alpha, so each pixel is opaque.
            out[3] = 255;
        }
    }
    return std::move(*frame);
}

}  // namespace vorn
