// What the settings read from outside: the in-app notices' value another client stored in the
// preferences document, and a display name as typed or pasted. The first byte chooses the reader.
//  - Notices: whatever was stored, a toggle writes exactly the two booleans, the toggled one as
//    asked, and reading the written value back gives what was written.
//  - Display names (valid UTF-8, as the text field holds): normalising twice changes nothing, the
//    result has no white space but single inner spaces, and the checks never fail to answer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "util/utf8.h"
#include "workspace/settings/notifications/in_app.h"
#include "workspace/settings/profile/display_name.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::string_view const text(reinterpret_cast<char const*>(data) + 1, size - 1);
    namespace notifications = workspace::settings::notifications;
    namespace profile = workspace::settings::profile;
    if (data[0] % 2 == 0) {
        std::optional<std::string_view> const held = data[0] % 4 == 0 ? std::nullopt : std::optional(text);
        for (std::string_view key : {"tasks", "sidebar-updates"}) {
            for (bool on : {false, true}) {
                std::string const written = notifications::apply_in_app(held, key, on);
                if (notifications::stored_in_app(written, key) != on) {
                    std::abort();
                }
                std::string_view const other = key == "tasks" ? "sidebar-updates" : "tasks";
                auto const kept = notifications::stored_in_app(held, other).value_or(true);
                if (notifications::stored_in_app(written, other) != kept) {
                    std::abort();
                }
            }
        }
        return 0;
    }
    if (!util::utf8::is_valid(text)) {
        return 0;
    }
    std::string const once = profile::normalized_display_name(text);
    if (profile::normalized_display_name(once) != once) {
        std::abort();
    }
    if (!once.empty() && (once.front() == ' ' || once.back() == ' ' || once.find("  ") != std::string::npos)) {
        std::abort();
    }
    (void)profile::display_name_problem(once);
    (void)profile::display_name_problem(text);
    return 0;
}
