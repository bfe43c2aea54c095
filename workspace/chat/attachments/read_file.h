#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "realtime/chat/request.h"
#include "util/shared_string.h"
#include "vorn/scene/image.h"

// One file read for a chat message and accepted by its type's row: its bytes shared by the card,
// the upload estimate and the request, and for a picture a small PNG preview.
namespace workspace::chat::attachments {

using Bytes = std::shared_ptr<std::vector<std::uint8_t> const>;

// A preview fits within this square, its aspect ratio kept.
inline constexpr std::uint32_t preview_side = 160;

struct ReadFile {
    util::SharedString name;
    std::string_view mime;
    Bytes bytes;
    std::shared_ptr<vorn::platform::Image const> preview;

    std::uint64_t size() const { return bytes ? bytes->size() : 0; }
    // The request's record of it, its bytes in standard Base64. Encodes megabytes: never on the
    // main thread.
    realtime::chat::ChatFile encode() const;
};

// Reads and checks the file at `path`, blocking: run it on a background thread. A refusal is the
// line shown under the composer, "{name}: {message}".
[[nodiscard]] std::expected<ReadFile, std::string> read(std::filesystem::path const& path);

// The name a card shows for `path`: its last component, "attachment" when it has none.
std::string attachment_name(std::filesystem::path const& path);

// What follows the name's last dot, lower-cased; none without a dot or with only a leading one.
std::optional<std::string> extension_of(std::filesystem::path const& path);

// The largest size within `preview_side` square with the aspect ratio of width × height kept.
std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t width, std::uint32_t height);

}  // namespace workspace::chat::attachments
