// The in-app notices' value in the preferences document.

#include "workspace/settings/notifications/in_app.h"

#include "api/json/lenient.h"
#include "util/json_record.h"

namespace workspace::settings::notifications {

namespace {

// The stored object's two booleans; none where absent or not a boolean.
struct InApp {
    std::optional<bool> tasks;
    std::optional<bool> sidebar_updates;

    std::optional<bool>* of(std::string_view key)
    {
        return key == "tasks" ? &tasks : key == "sidebar-updates" ? &sidebar_updates : nullptr;
    }
};

}  // namespace

}  // namespace workspace::settings::notifications

namespace util::json {

template <>
struct Schema<workspace::settings::notifications::InApp> {
    using R = workspace::settings::notifications::InApp;
    static constexpr std::string_view name = "InApp";
    static constexpr auto fields = std::tuple{optional<OrNone<Codec<bool>>>("tasks", &R::tasks),
                                              optional<OrNone<Codec<bool>>>("sidebar-updates", &R::sidebar_updates)};
};

}  // namespace util::json

namespace workspace::settings::notifications {

namespace {

// What any stored text holds: only an object is read, a repeated key by its last value as the
// parsers of the other clients read it.
InApp stored(std::optional<std::string_view> held)
{
    return held ? api::json::read_lenient_object<InApp>(*held).value_or(InApp{}) : InApp{};
}

}  // namespace

std::optional<bool> stored_in_app(std::optional<std::string_view> held, std::string_view key)
{
    auto in_app = stored(held);
    auto const* value = in_app.of(key);
    return value ? *value : std::nullopt;
}

std::string apply_in_app(std::optional<std::string_view> held, std::string_view key, bool on)
{
    auto in_app = stored(held);
    in_app.tasks = in_app.tasks.value_or(true);
    in_app.sidebar_updates = in_app.sidebar_updates.value_or(true);
    if (auto* value = in_app.of(key)) {
        *value = on;
    }
    // Two booleans: nothing can fail the text.
    return *util::json::write_json(in_app);
}

}  // namespace workspace::settings::notifications
