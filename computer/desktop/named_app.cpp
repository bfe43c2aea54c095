// Finding the running application a name gives.

#include "computer/desktop/named_app.h"

#include "util/ascii.h"

namespace computer::apps {

std::optional<App> find(std::vector<App> const& running, std::string_view name)
{
    for (auto const& app : running) {
        if (app.bundle_id == name) {
            return app;
        }
    }
    auto const wanted = util::ascii::lowered(name);
    App const* only = nullptr;
    for (auto const& app : running) {
        if (util::ascii::lowered(app.name).find(wanted) != std::string::npos) {
            if (only != nullptr) {
                return std::nullopt;
            }
            only = &app;
        }
    }
    if (only == nullptr || util::ascii::lowered(only->name) != wanted) {
        return std::nullopt;
    }
    return *only;
}

}  // namespace computer::apps
