// The system's clipboard format: the flavors an item is offered as and how it is read back.

#include "vorn/clipboard/clipboard_format.h"

#include <algorithm>

#include "util/seahash.h"
#include "util/utf8.h"
#include "vorn/clipboard/uri_list.h"

namespace vorn {
namespace {

// Turns a clipboard item into typed byte flavors and rebuilds an item from whatever a clipboard
// offers. Encoding picks a helper by the number and kind of entries. Decoding fetches through
// data_of, which reports a type as absent both when it is not listed and when its bytes cannot be
// had, so a failed fetch falls through to the next rule. Metadata is tied to its text by a hash:
// the writer stores it and the reader recomputes it from the decoded text. The order of the array
// below decides which image is read when several are offered.
constexpr ImageFormat image_formats[] = {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Webp, ImageFormat::Gif,
                                         ImageFormat::Svg, ImageFormat::Bmp,  ImageFormat::Tiff};

std::vector<std::uint8_t> bytes_of(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The bytes as UTF-8 text, each malformed byte replaced by U+FFFD.
std::string lossy_utf8(std::vector<std::uint8_t> const& bytes)
{
    std::string_view rest(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    std::string text;
    // Only a starting size: a malformed byte grows from one byte to three, so the text can end up
    // longer than the input.
    text.reserve(bytes.size());
    while (!rest.empty()) {
        auto const decoded = util::utf8::decode_lossy(rest, 0);
        // A genuine U+FFFD in the input takes three bytes, so a length of 1 singles out a
        // malformed byte; the genuine one is copied like other characters.
        if (decoded.c == 0xFFFD && decoded.len == 1) {
            text += "\xEF\xBF\xBD";
        } else {
            text.append(rest.substr(0, decoded.len));
        }
        rest.remove_prefix(decoded.len);
    }
    return text;
}

bool is_valid_utf8(std::vector<std::uint8_t> const& bytes)
{
    std::string_view rest(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    while (!rest.empty()) {
        auto const decoded = util::utf8::decode_lossy(rest, 0);
        if (decoded.c == 0xFFFD && decoded.len == 1) {
            return false;
        }
        rest.remove_prefix(decoded.len);
    }
    return true;
}

bool offers(ClipboardOffer const& offer, std::string_view type)
{
    return std::find(offer.types.begin(), offer.types.end(), type) != offer.types.end();
}

std::optional<std::vector<std::uint8_t>> data_of(ClipboardOffer const& offer, std::string_view type)
{
    // The fetch function runs only for a listed type, and its own presence is tested first because
    // calling an empty std::function throws.
    if (!offers(offer, type) || !offer.data_for_type) {
        return std::nullopt;
    }
    return offer.data_for_type(type);
}

std::vector<ClipboardFlavor> encode_string(ClipboardString const& string)
{
    std::vector<ClipboardFlavor> flavors;
    flavors.push_back({std::string(clipboard_text_type), bytes_of(string.text)});
    if (string.metadata) {
        // The hash covers the text as given, while the reader hashes what it decoded. Text that is
        // not valid UTF-8 therefore comes back without its metadata.
        auto const hash = clipboard_text_hash(string.text);
        flavors.push_back({std::string(clipboard_text_hash_type), {hash.begin(), hash.end()}});
        flavors.push_back({std::string(clipboard_metadata_type), bytes_of(*string.metadata)});
    }
    return flavors;
}

std::vector<ClipboardFlavor> encode_image(Image const& image)
{
    return {{std::string(clipboard_image_type(image.format)), image.bytes}};
}

// A file list is offered as URIs for file managers and as one path a line for text fields.
std::vector<ClipboardFlavor> encode_paths(std::vector<std::filesystem::path> const& paths)
{
    if (paths.empty()) {
        return {};
    }
    // Reuses the item's own joining rule, one path a line. It yields nothing when the joined
    // result is empty, hence the fallback.
    auto const text = ClipboardItem{{ExternalPaths{paths}}}.text().value_or("");
    return {{std::string(clipboard_file_list_type), bytes_of(encode_uri_list(paths))},
            {std::string(clipboard_text_type), bytes_of(text)}};
}

std::vector<ClipboardFlavor> encode_several(std::vector<ClipboardEntry> const& entries)
{
    ClipboardString joined;
    bool any_text = false;
    std::vector<std::filesystem::path> paths;
    Image const* first_image = nullptr;
    for (auto const& entry : entries) {
        if (auto const* string = std::get_if<ClipboardString>(&entry)) {
            any_text = true;
            joined.text += string->text;
            // The first metadata wins, but encode_string later hashes the whole joined text: "a"
            // with "meta-a" and "b" with "meta-b" give "ab", "meta-a" and the hash of "ab".
            if (!joined.metadata && string->metadata) {
                joined.metadata = string->metadata;
            }
        } else if (auto const* list = std::get_if<ExternalPaths>(&entry)) {
            paths.insert(paths.end(), list->paths.begin(), list->paths.end());
        } else if (auto const* image = std::get_if<Image>(&entry); image && !first_image) {
            first_image = image;
        }
    }
    if (any_text) {
        return encode_string(joined);
    }
    if (!paths.empty()) {
        return encode_paths(paths);
    }
    if (first_image) {
        return encode_image(*first_image);
    }
    // Reached only when the entries are all empty file lists; the result is one text flavor of
    // zero bytes, not an empty list of flavors.
    return encode_string(joined);
}

}  // namespace

std::string_view clipboard_image_type(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "image/png";
    case ImageFormat::Jpeg:
        return "image/jpeg";
    case ImageFormat::Webp:
        return "image/webp";
    case ImageFormat::Gif:
        return "image/gif";
    case ImageFormat::Svg:
        return "image/svg+xml";
    case ImageFormat::Bmp:
        return "image/bmp";
    case ImageFormat::Tiff:
        return "image/tiff";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "application/octet-stream";
}

std::span<ImageFormat const> clipboard_image_formats()
{
    return image_formats;
}

std::array<std::uint8_t, 8> clipboard_text_hash(std::string_view text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Writer and reader both hash through this function, so the extra byte has to stay the same on
    // both sides or the hashes differ and metadata is dropped.
    bytes.push_back(0xFF);
    std::uint64_t const hash = util::seahash(bytes);
    std::array<std::uint8_t, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Shifting fixes the order whatever the machine's byte order: i = 0 shifts by 56 and takes
        // the top byte, i = 7 shifts by 0 and takes the lowest.
        out[std::size_t(i)] = std::uint8_t(hash >> (56 - 8 * i));
    }
    return out;
}

std::vector<ClipboardFlavor> encode_clipboard_item(ClipboardItem const& item)
{
    if (item.entries.empty()) {
        return {};
    }
    if (item.entries.size() > 1) {
        return encode_several(item.entries);
    }
    auto const& entry = item.entries.front();
    if (auto const* string = std::get_if<ClipboardString>(&entry)) {
        return encode_string(*string);
    }
    if (auto const* image = std::get_if<Image>(&entry)) {
        return encode_image(*image);
    }
    // File paths are the one alternative left; with a further entry type in the variant, std::get
    // would throw here for it.
    return encode_paths(std::get<ExternalPaths>(entry).paths);
}

std::optional<ClipboardString> decode_clipboard_string(ClipboardOffer const& offer)
{
    auto const text_bytes = data_of(offer, clipboard_text_type);
    if (!text_bytes) {
        return std::nullopt;
    }
    ClipboardString string{lossy_utf8(*text_bytes), std::nullopt};
    auto const hash = data_of(offer, clipboard_text_hash_type);
    // The size has to be checked before the comparison below, which reads eight bytes from the
    // hash.
    if (!hash || hash->size() != 8) {
        return string;
    }
    auto metadata = data_of(offer, clipboard_metadata_type);
    if (!metadata) {
        return string;
    }
    auto const expected = clipboard_text_hash(string.text);
    // Metadata is not repaired as the text is: a single malformed byte drops it whole, and the
    // text is still returned.
    if (!std::equal(expected.begin(), expected.end(), hash->begin()) || !is_valid_utf8(*metadata)) {
        return string;
    }
    string.metadata.emplace(metadata->begin(), metadata->end());
    return string;
}

std::optional<ClipboardItem> decode_clipboard_offer(ClipboardOffer const& offer)
{
    if (auto const list = data_of(offer, clipboard_file_list_type)) {
        auto paths = decode_uri_list({reinterpret_cast<char const*>(list->data()), list->size()});
        // A list that names no local file counts as no list, so the text and the images still get
        // their turn.
        if (!paths.empty()) {
            ClipboardItem item{{ExternalPaths{std::move(paths)}}};
            if (auto string = decode_clipboard_string(offer)) {
                item.entries.emplace_back(std::move(*string));
            }
            return item;
        }
    }
    if (auto string = decode_clipboard_string(offer)) {
        return ClipboardItem{{std::move(*string)}};
    }
    for (auto const format : image_formats) {
        if (auto bytes = data_of(offer, clipboard_image_type(format))) {
            return ClipboardItem{{Image{format, std::move(*bytes)}}};
        }
    }
    return std::nullopt;
}

}  // namespace vorn
