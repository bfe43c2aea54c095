#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/clipboard/clipboard.h"

namespace vorn {

// The clipboard format of the whole system, apart from any one window system: which typed
// representations ("flavors") an item is offered as, and how an item is read back from what a
// clipboard offers. The window system's layer moves the bytes; these rules decide them.
inline constexpr std::string_view clipboard_text_type = "UTF8_STRING";
inline constexpr std::string_view clipboard_text_hash_type = "ardo-text-hash";
inline constexpr std::string_view clipboard_metadata_type = "ardo-metadata";
inline constexpr std::string_view clipboard_file_list_type = "text/uri-list";

// The MIME type an image of a format is offered as, and the formats in the order a reader prefers.
std::string_view clipboard_image_type(ImageFormat format);
std::span<ImageFormat const> clipboard_image_formats();

struct ClipboardFlavor {
    std::string type;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(ClipboardFlavor const&, ClipboardFlavor const&) = default;
};

// The 8 bytes that guard an item's metadata: the SeaHash of the text's UTF-8 bytes followed by one
// 0xFF byte, most significant byte first.
std::array<std::uint8_t, 8> clipboard_text_hash(std::string_view text);

// What writing `item` puts on the clipboard, which is cleared first. An empty list clears it.
//  - text: the text, and with metadata the hash and the metadata beside it;
//  - a single image: its bytes under its format's type;
//  - a file list: the paths as a URI list and, for plain-text readers, one per line;
//  - two or more entries: the texts joined, with the metadata of the first text that has some.
//    Without any text, the file lists joined, else the first image, so the copy never ends up
//    as an empty clipboard.
std::vector<ClipboardFlavor> encode_clipboard_item(ClipboardItem const& item);

// What a clipboard offers: the types it lists and a way to fetch the bytes of one. Everything
// read through it comes from another program and is treated as untrusted.
struct ClipboardOffer {
    std::vector<std::string> types;
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view type)> data_for_type;
};

// The item on offer, in order of precedence: file paths (followed by the text, when there is
// some), text, then the first image format offered. Reading never fails: malformed or mismatching
// private data drops only the metadata, and invalid UTF-8 reads with U+FFFD in its place.
std::optional<ClipboardItem> decode_clipboard_offer(ClipboardOffer const& offer);

// The text entry on offer, with its metadata only when the hash matches the text read.
std::optional<ClipboardString> decode_clipboard_string(ClipboardOffer const& offer);

}  // namespace vorn
