#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The files a chat message may carry: one row per type, told by the name's extension, each with
// the largest file the service takes of it.
namespace workspace::chat::attachments {

inline constexpr std::uint64_t mebibyte = 1'048'576;

struct FileType {
    std::string_view mime;
    std::span<std::string_view const> extensions;
    // In mebibytes.
    std::uint64_t limit_mb = 0;
    // Pictures get a preview and their own size message.
    bool image = false;

    std::uint64_t limit_bytes() const { return limit_mb * mebibyte; }
};

std::span<FileType const> file_types();

// The row listing `extension` (already lower-cased).
std::optional<FileType> file_type(std::string_view extension);

}  // namespace workspace::chat::attachments
