#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The JSON messages a room exchanges besides the sync protocol, carried in stateless frames.
namespace collab::room {

struct Live {
    std::uint64_t epoch;
    bool operator==(Live const&) const = default;
};
struct Epoch {
    std::uint64_t epoch;
    std::optional<std::string> snapshot;
    bool operator==(Epoch const&) const = default;
};
struct Saved {
    std::string snapshot;
    bool operator==(Saved const&) const = default;
};
struct TooLarge {
    bool operator==(TooLarge const&) const = default;
};
struct SourceChanged {
    bool operator==(SourceChanged const&) const = default;
};
struct ConvertRefused {
    bool operator==(ConvertRefused const&) const = default;
};
struct Other {
    bool operator==(Other const&) const = default;
};

using Stateless = std::variant<Live, Epoch, Saved, TooLarge, SourceChanged, ConvertRefused, Other>;

// Reads one received text strictly: one JSON object and only whitespace after it, "type" exactly
// once, no field twice, epochs as JSON integers in the unsigned 64-bit range. The error is the
// reader's account of what was wrong.
[[nodiscard]] std::expected<Stateless, std::string> read_stateless(std::string_view text);

// The one message this program writes: fill an empty room with a page. Compact, keys in this
// order.
std::string convert_message(std::string_view state_base64, std::uint64_t source_revision);

}  // namespace collab::room
