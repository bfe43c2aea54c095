// Reading a client window's properties defensively.

#include "computer/desktop/window_properties.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "util/utf8.h"

namespace computer::open {

namespace {

std::string from_latin1(std::string_view text)
{
    std::string utf8;
    for (char const c : text) {
        util::utf8::append(utf8, static_cast<unsigned char>(c));
    }
    return utf8;
}

// Text properties may hold a NUL-separated list; the first item is the text.
std::string_view first_item(std::string const& bytes) { return std::string_view(bytes).substr(0, bytes.find('\0')); }

}  // namespace

std::vector<std::uint32_t> cardinals(std::optional<std::string> const& bytes)
{
    std::vector<std::uint32_t> values;
    if (bytes && bytes->size() >= 4) {
        values.resize(bytes->size() / 4);
        std::memcpy(values.data(), bytes->data(), values.size() * 4);
    }
    return values;
}

Client client_of(WindowProperties const& properties, StateAtoms const& atoms)
{
    Client client;
    client.window = properties.window;
    client.mapped = properties.mapped;
    if (properties.wm_class) {
        std::string_view const bytes(*properties.wm_class);
        auto const end = bytes.find('\0');
        client.instance = util::utf8::lossy(bytes.substr(0, end));
        if (end != std::string_view::npos && end + 1 < bytes.size()) {
            auto const rest = bytes.substr(end + 1);
            client.app_class = util::utf8::lossy(rest.substr(0, rest.find('\0')));
        }
        if (client.app_class.empty()) {
            client.app_class = client.instance;
        }
    }
    if (auto const pids = cardinals(properties.pid); !pids.empty() && pids.front() <= std::uint32_t(std::numeric_limits<std::int32_t>::max())) {
        client.pid = static_cast<std::int32_t>(pids.front());
    }
    if (properties.net_wm_name) {
        client.title = util::utf8::lossy(first_item(*properties.net_wm_name));
    } else if (properties.wm_name) {
        client.title = from_latin1(first_item(*properties.wm_name));
    }
    if (auto const types = cardinals(properties.window_type); !types.empty()) {
        // A dialog is an application's own window too: an app that only asks something (a zenity
        // question) is open all the same.
        client.normal = types.front() == atoms.normal || (atoms.dialog != 0 && types.front() == atoms.dialog);
    }
    auto const states = cardinals(properties.state);
    client.skip_taskbar = atoms.skip_taskbar != 0 && std::ranges::find(states, atoms.skip_taskbar) != states.end();
    client.hidden = atoms.hidden != 0 && std::ranges::find(states, atoms.hidden) != states.end();
    if (auto const desktops = cardinals(properties.desktop); !desktops.empty()) {
        client.desktop = desktops.front();
    }
    return client;
}

}  // namespace computer::open
