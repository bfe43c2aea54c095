#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

enum class ImageFormat : std::uint8_t { Png, Jpeg, Webp, Gif, Svg, Bmp, Tiff };

// Encoded image bytes with their format, as the clipboard and drops carry them.
struct Image {
    ImageFormat format = ImageFormat::Png;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(Image const&, Image const&) = default;
};

// Clipboard text, with the metadata that travels with it (the editor's document slice).
struct ClipboardString {
    std::string text;
    std::optional<std::string> metadata;

    friend bool operator==(ClipboardString const&, ClipboardString const&) = default;
};

// Files, as dropped or copied in a file manager.
struct ExternalPaths {
    std::vector<std::filesystem::path> paths;

    friend bool operator==(ExternalPaths const&, ExternalPaths const&) = default;
};

using ClipboardEntry = std::variant<ClipboardString, Image, ExternalPaths>;

// The contents of the clipboard: entries in order.
struct ClipboardItem {
    std::vector<ClipboardEntry> entries;

    // The texts of the string entries joined directly; when there is no text, the file paths, one
    // per line; none when that is empty too.
    std::optional<std::string> text() const;

    friend bool operator==(ClipboardItem const&, ClipboardItem const&) = default;
};

}  // namespace vorn
