// Reading the desktop's X resources and its scale factor.

#include "vorn_linux/window/x11_resources.h"

#include <charconv>
#include <cstdlib>

namespace vorn_linux {

// Fetches the root window's resource text in one blocking round trip, then scans such text line by
// line for the font resolution. The functions share no state: empty text from a failed read simply
// ends as scale 1.
std::string read_resources(xcb_connection_t* connection, xcb_window_t root)
{
    // The length limit counts 32-bit units, so up to 256 KiB of text is read.
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16),
        nullptr);
    std::string text;
    if (reply) {
        text.assign(static_cast<char const*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return text;
}

float scale_factor_from_resources(std::string_view resources)
{
    constexpr std::string_view key = "Xft.dpi:";
    while (!resources.empty()) {
        auto const end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // Advancing before the key test lets `continue` move on; a last line without a newline
        // leaves nothing.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(key)) {
            continue;
        }
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        float dpi = 0;
        auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        // Scales beyond 4 or below 1 are a typo, not a screen.
        if (error == std::errc{} && dpi >= 96.0f && dpi <= 384.0f) {
            // 144 gives 1.5.
            return dpi / 96.0f;
        }
        // The first matching line decides, even when its value is unusable.
        return 1.0f;
    }
    return 1.0f;
}

}  // namespace vorn_linux
