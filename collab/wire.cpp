// Reading and writing the collaboration socket's binary messages.

#include "collab/wire.h"

#include <fmt/format.h>

#include "collab/yjs/encoding.h"
#include "util/try.h"
#include "util/utf8.h"

namespace collab::wire {
namespace {

using yjs::Decoder;
using yjs::Encoder;

// Turns messages into bytes and back. The writers each start from head() and append their own
// fields, while read() takes the room name and type and hands the same decoder to read_body(),
// which continues where it stopped. The decoder's position is therefore shared state, and the
// fields must be read in wire order. Decoder errors are util::Error and become WireError through
// this function, so callers see one error type.
std::unexpected<WireError> failure(util::Error const& error) { return std::unexpected(WireError(error.message())); }

// A length-prefixed run of bytes whose length the wire allows up to 32 bits.
util::Result<std::span<std::uint8_t const>> read_bytes(Decoder& decoder)
{
    // The length comes from the message itself, so it may exceed what is left; read_raw then fails
    // with "unexpected end of data".
    auto length = decoder.read_var_uint32();
    ORLITH_TRY(length);
    return decoder.read_raw(*length);
}

util::Result<std::string> read_string(Decoder& decoder)
{
    auto bytes = read_bytes(decoder);
    ORLITH_TRY(bytes);
    // Copied because the span does not own its bytes, and the text has to outlive the message it
    // came from.
    std::string text(reinterpret_cast<char const*>(bytes->data()), bytes->size());
    if (!util::utf8::is_valid(text)) {
        return util::fail("a string is not UTF-8");
    }
    return text;
}

// Expects the decoder to stand just after the type. Bytes left over behind a complete body are not
// looked at.
[[nodiscard]] std::expected<Message, WireError> read_body(Decoder& decoder, std::uint32_t message_type)
{
    switch (message_type) {
    case type::sync: {
        auto sync_step = decoder.read_var_uint32();
        if (!sync_step) {
            return failure(sync_step.error());
        }
        // Checked before the payload, so an unknown step is reported by its number whatever
        // follows it. It also leaves update as the only value that can reach the default case
        // below.
        if (*sync_step > step::update) {
            return std::unexpected(WireError(fmt::format("sync message {}", *sync_step)));
        }
        auto payload = read_bytes(decoder);
        if (!payload) {
            return failure(payload.error());
        }
        Bytes bytes(payload->begin(), payload->end());
        switch (*sync_step) {
        case step::state_vector: return SyncStep1{std::move(bytes)};
        case step::update_reply: return SyncStep2{std::move(bytes)};
        default: return Update{std::move(bytes)};
        }
    }
    // These types are accepted without reading their bodies, so nothing in them can cause an
    // error.
    case 1:
    case 3:
    case 8: return Ignored{};
    case type::auth: {
        auto subtype = decoder.read_var_uint32();
        if (!subtype) {
            return failure(subtype.error());
        }
        // Subtype 0 ends here with no text read; 1 and 2 are each followed by a string, a reason
        // or a scope.
        if (*subtype == 0) {
            return AuthRequested{};
        }
        if (*subtype > 2) {
            return std::unexpected(WireError(fmt::format("auth message {}", *subtype)));
        }
        auto text = read_string(decoder);
        if (!text) {
            return failure(text.error());
        }
        if (*subtype == 1) {
            return PermissionDenied{std::move(*text)};
        }
        // Any text other than exactly "readonly", the empty one included, counts as not read-only.
        return Authenticated{*text == "readonly"};
    }
    case type::stateless: {
        auto text = read_string(decoder);
        if (!text) {
            return failure(text.error());
        }
        return Stateless{std::move(*text)};
    }
    case type::close: {
        // The reason is read leniently: a close message stays a close message without it.
        auto reason = read_string(decoder);
        // With a length of 9 and a single byte behind it, the read fails and the result is Close
        // with an empty reason.
        return Close{reason ? std::move(*reason) : std::string()};
    }
    // The type is still a full 32-bit number here, so 256 is refused and not mistaken for sync.
    default: return std::unexpected(WireError(fmt::format("message type {}", message_type)));
    }
}

// The type goes out as one raw byte although read() takes it as a variable-length integer. The two
// agree only below 128, which holds for each type constant; the steps written by sync() follow the
// same rule.
Encoder head(std::string_view room, std::uint8_t message_type)
{
    Encoder encoder;
    encoder.write_var_string(room);
    encoder.write_u8(message_type);
    return encoder;
}

}  // namespace

std::string WireError::text() const { return "the collaboration service sent a message that could not be read: " + detail_; }

Bytes frame(std::string_view room, std::uint8_t message_type) { return head(room, message_type).take(); }

Bytes sync(std::string_view room, std::uint8_t sync_step, std::span<std::uint8_t const> payload)
{
    Encoder encoder = head(room, type::sync);
    encoder.write_u8(sync_step);
    encoder.write_var_bytes(payload);
    return encoder.take();
}

Bytes auth(std::string_view room, std::string_view token)
{
    Encoder encoder = head(room, type::auth);
    // Subtype 0 means different things by direction: sent, it carries token and version; received,
    // it is a bare request to authenticate.
    encoder.write_u8(0);
    encoder.write_var_string(token);
    encoder.write_var_string(protocol_version);
    return encoder.take();
}

Bytes stateless(std::string_view room, std::string_view text)
{
    Encoder encoder = head(room, type::stateless);
    encoder.write_var_string(text);
    return encoder.take();
}

std::expected<Received, WireError> read(std::span<std::uint8_t const> message)
{
    // Must come before decoding, where a lone 9 would fail as a name length. The size test keeps
    // rooms with nine-byte names from being taken for pings.
    if (message.size() == 1 && message[0] == ping) {
        return Ping{};
    }
    Decoder decoder(message);
    auto room = read_string(decoder);
    if (!room) {
        return failure(room.error());
    }
    auto message_type = decoder.read_var_uint32();
    if (!message_type) {
        return failure(message_type.error());
    }
    auto body = read_body(decoder, *message_type);
    // The error is already a WireError and passes on unchanged, unlike the two above, which need
    // failure().
    ORLITH_TRY(body);
    return RoomMessage{std::move(*room), std::move(*body)};
}

}  // namespace collab::wire
