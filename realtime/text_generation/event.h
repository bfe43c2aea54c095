#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "realtime/error.h"

// The events of a rewrite or Vevuz Uvorad stream: versions of a text, each streamed in pieces.
namespace realtime::text_generation {

struct StreamStart {
    std::uint32_t versions = 0;
    std::uint32_t start_version = 0;
    bool operator==(StreamStart const&) const = default;
};
struct VersionStart {
    std::uint32_t version = 0;
    bool operator==(VersionStart const&) const = default;
};
struct Content {
    std::uint32_t version = 0;
    std::string content;
    bool operator==(Content const&) const = default;
};
struct VersionFinal {
    std::uint32_t version = 0;
    std::string final_text;
    std::vector<std::string> warnings;  // none when absent or null
    bool operator==(VersionFinal const&) const = default;
};
struct VersionEnd {
    std::uint32_t version = 0;
    bool operator==(VersionEnd const&) const = default;
};
struct StreamEnd {
    std::uint32_t successful_versions = 0;
    std::uint32_t requested_versions = 0;
    bool operator==(StreamEnd const&) const = default;
};
// A kind of event this version does not know.
struct Other {
    bool operator==(Other const&) const = default;
};

using Event = std::variant<StreamStart, VersionStart, Content, VersionFinal, VersionEnd, StreamEnd, Other>;

// One frame of the stream: its event, the service's error, or (logged) the unreadable-frame error.
[[nodiscard]] std::expected<Event, RealtimeError> decode(std::string_view text);

}  // namespace realtime::text_generation
