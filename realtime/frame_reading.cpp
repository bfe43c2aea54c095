#include "realtime/frame_reading.h"

#include "util/log.h"

namespace realtime::frame_reading {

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

api::json::Got<api::json::JsonText> Object::read(Node const& node, api::json::Source const& source)
{
    if (node.type != Node::Type::Object) {
        return std::unexpected(api::json::wrong_type(node, "a map"));
    }
    return api::json::Codec<api::json::JsonText>::read(node, source);
}

}  // namespace realtime::frame_reading
