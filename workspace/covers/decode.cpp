// Telling fetched pictures apart by their first bytes.

#include "workspace/covers/decode.h"

#include <optional>
#include <span>
#include <string_view>

#include "util/log.h"

namespace workspace::covers {

namespace {

// Compares `signature` with the bytes from offset `at`. Input too short to hold all of it is a
// mismatch, so no byte past the end is read.
bool starts_with(std::span<std::uint8_t const> bytes, std::size_t at, std::string_view signature)
{
    if (bytes.size() < at + signature.size()) {
        return false;
    }
    for (std::size_t i = 0; i < signature.size(); ++i) {
        // The cast matters where char is signed: '\x89' would be negative there and never equal
        // the byte 137.
        if (bytes[at + i] != static_cast<std::uint8_t>(signature[i])) {
            return false;
        }
    }
    return true;
}

std::optional<vorn::platform::ImageFormat> format_of(std::span<std::uint8_t const> bytes)
{
    using vorn::platform::ImageFormat;
    if (starts_with(bytes, 0, "\x89PNG")) {
        return ImageFormat::Png;
    }
    if (starts_with(bytes, 0, "\xFF\xD8\xFF")) {
        return ImageFormat::Jpeg;
    }
    if (starts_with(bytes, 0, "GIF")) {
        return ImageFormat::Gif;
    }
    // RIFF is a container for other kinds too, WAVE among them, so the name at offset 8 decides.
    // Bytes 4 to 7 hold the container's size and are skipped.
    if (starts_with(bytes, 0, "RIFF") && starts_with(bytes, 8, "WEBP")) {
        return ImageFormat::Webp;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<vorn::platform::Image const> decode(std::vector<std::uint8_t> bytes)
{
    auto const format = format_of(bytes);
    if (!format) {
        util::log::warn("workspace::covers", "an image is in a format Orlith does not read");
        return nullptr;
    }
    return vorn::platform::Image::from_bytes(*format, std::move(bytes));
}

}  // namespace workspace::covers
