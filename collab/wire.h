#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The collaboration socket's binary messages. Every message but the application ping and pong
// belongs to one room: it starts with the room's document name, then its type and body, in the
// lib0 encoding of the Yjs sync protocol.
namespace collab::wire {

using Bytes = std::vector<std::uint8_t>;

// The version of the collaboration protocol this program speaks, sent with every authentication.
inline constexpr std::string_view protocol_version = "4.7.1";

namespace type {
inline constexpr std::uint8_t sync = 0;
inline constexpr std::uint8_t auth = 2;
inline constexpr std::uint8_t stateless = 5;
inline constexpr std::uint8_t close = 7;
}  // namespace type

namespace step {
inline constexpr std::uint8_t state_vector = 0;  // sync step 1
inline constexpr std::uint8_t update_reply = 1;  // sync step 2
inline constexpr std::uint8_t update = 2;
}  // namespace step

// The application ping from the service and the pong this program answers with: binary messages
// of exactly one byte.
inline constexpr std::uint8_t ping = 9;
inline constexpr std::uint8_t pong = 10;

struct SyncStep1 {
    Bytes payload;
    bool operator==(SyncStep1 const&) const = default;
};
struct SyncStep2 {
    Bytes payload;
    bool operator==(SyncStep2 const&) const = default;
};
struct Update {
    Bytes payload;
    bool operator==(Update const&) const = default;
};
struct AuthRequested {
    bool operator==(AuthRequested const&) const = default;
};
struct PermissionDenied {
    std::string reason;
    bool operator==(PermissionDenied const&) const = default;
};
struct Authenticated {
    bool read_only;
    bool operator==(Authenticated const&) const = default;
};
struct Stateless {
    std::string text;
    bool operator==(Stateless const&) const = default;
};
struct Close {
    std::string reason;
    bool operator==(Close const&) const = default;
};
struct Ignored {
    bool operator==(Ignored const&) const = default;
};

// One decoded room message.
using Message = std::variant<SyncStep1, SyncStep2, Update, AuthRequested, PermissionDenied, Authenticated, Stateless, Close, Ignored>;

struct Ping {
    bool operator==(Ping const&) const = default;
};
struct RoomMessage {
    std::string room;
    Message message;
    bool operator==(RoomMessage const&) const = default;
};
using Received = std::variant<Ping, RoomMessage>;

class WireError {
public:
    explicit WireError(std::string detail) : detail_(std::move(detail)) {}
    std::string const& detail() const { return detail_; }
    std::string text() const;

private:
    std::string detail_;
};

// The room name as a var-string, then the type byte: the whole close message, and the head of
// every other.
Bytes frame(std::string_view room, std::uint8_t message_type);
// A sync message: the head, the step and the payload as var-bytes.
Bytes sync(std::string_view room, std::uint8_t sync_step, std::span<std::uint8_t const> payload);
// An authentication: the head, subtype 0, the token and the protocol version.
Bytes auth(std::string_view room, std::string_view token);
// A stateless message carrying one JSON text.
Bytes stateless(std::string_view room, std::string_view text);

[[nodiscard]] std::expected<Received, WireError> read(std::span<std::uint8_t const> message);

}  // namespace collab::wire
