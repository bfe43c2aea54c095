// Reading a feature's frames whole, with their errors and warnings.

#include "realtime/frame_reading.h"

#include "util/log.h"

namespace realtime::frame_reading {

// The log line is the prefix followed directly by the cause, with no separator added, so the
// prefix must bring its own spacing. The cause goes to the log alone; the returned error carries
// just the Unreadable kind.
RealtimeError Reporter::unreadable(std::string_view cause) const
{
    util::log::warn(target, "{}{}", prefix, cause);
    return RealtimeError(RealtimeError::Kind::Unreadable);
}

RealtimeError Reporter::service_error(std::string_view text) const
{
    auto error = link::read_service_error(text);
    if (!error) {
        return unreadable(error.error().message);
    }
    return RealtimeError::service(std::move(*error));
}

std::expected<util::json::Document, api::DecodeError> parse(std::string_view text)
{
    return api::json::parse_reply(text);
}

std::expected<Framed, api::DecodeError> read_framed(std::string_view text)
{
    // A failed parse is kept in the frame rather than returned, so read_record can report it once
    // the type is known.
    Framed frame{{}, parse(text)};
    if (frame.document && frame.document->root().type == Node::Type::Object) {
        for (util::json::Member const& member : frame.document->root().members) {
            if (member.key == "type") {
                if (member.value.type == Node::Type::String) {
                    frame.type = std::string(member.value.text);
                    return frame;
                }
                // Only the first "type" counts. With {"type":5,"type":"x"} the loop stops at 5,
                // and the envelope reader below gives the error instead of "x" being taken.
                break;
            }
        }
    }
    auto envelope = link::read_envelope(text);
    if (!envelope) {
        return std::unexpected(std::move(envelope.error()));
    }
    frame.type = std::move(envelope->type);
    return frame;
}

api::json::Got<api::json::JsonText> Object::read(Node const& node, api::json::Source const& source)
{
    // Arrays, strings, numbers and null are turned away here, before the JsonText codec sees them.
    if (node.type != Node::Type::Object) {
        return std::unexpected(api::json::wrong_type(node, "a map"));
    }
    return api::json::Codec<api::json::JsonText>::read(node, source);
}

}  // namespace realtime::frame_reading
