// The companion's settings in the store of this computer.

#include <utility>

#include "workspace/local/local_store.h"
#include "workspace/vael/host/workspace_host.h"
#include "companion/kept_settings.h"

namespace workspace::vael {

kept_settings::OnComputer kept_on_computer(local::LocalStore local)
{
    // Both functions capture their own copy of the store handle, so they stay usable after this
    // call has returned.
    return kept_settings::OnComputer{
        .read = [local](std::string_view key) -> std::expected<std::optional<std::string>, std::string> {
            auto kept = local.setting(key);
            // Two kinds of absence are kept apart: a failed read becomes an error with its
            // message, while a key with no value is a success holding none.
            if (!kept) {
                return std::unexpected(kept.error().message());
            }
            return std::move(*kept);
        },
        .keep = [local](std::string const& key, std::string const& value) -> std::expected<void, std::string> {
            auto kept = local.keep_setting(key, value);
            if (!kept) {
                return std::unexpected(kept.error().message());
            }
            return {};
        },
    };
}

}  // namespace workspace::vael
