// The in-app notices' value in the preferences document.

#include "workspace/settings/notifications/in_app.h"

#include <fmt/format.h>

#include "util/json.h"

namespace workspace::settings::notifications {

namespace {

// The stored object's member `key`, when the stored text is an object holding a boolean there.
std::optional<bool> boolean_member(util::json::Value const& object, std::string_view key)
{
    std::optional<bool> found;
    for (auto const& member : object.members) {
        // A repeated key reads as the parsers of the other clients read it: the last one counts.
        if (member.key == key) {
            found = member.value.is(util::json::Value::Type::Bool) ? std::optional<bool>(member.value.boolean) : std::nullopt;
        }
    }
    return found;
}

std::optional<util::json::Document> stored_object(std::optional<std::string_view> held)
{
    if (!held) {
        return std::nullopt;
    }
    auto document = util::json::parse(*held);
    if (!document || !document->root().is(util::json::Value::Type::Object)) {
        return std::nullopt;
    }
    return std::move(*document);
}

}  // namespace

std::optional<bool> stored_in_app(std::optional<std::string_view> held, std::string_view key)
{
    auto const object = stored_object(held);
    return object ? boolean_member(object->root(), key) : std::nullopt;
}

std::string apply_in_app(std::optional<std::string_view> held, std::string_view key, bool on)
{
    auto const object = stored_object(held);
    auto value_of = [&](std::string_view row) {
        if (row == key) {
            return on;
        }
        return (object ? boolean_member(object->root(), row) : std::nullopt).value_or(true);
    };
    return fmt::format(R"({{"tasks":{},"sidebar-updates":{}}})", value_of("tasks"), value_of("sidebar-updates"));
}

}  // namespace workspace::settings::notifications
