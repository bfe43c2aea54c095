// Any bytes as the properties of a few client windows: each reads into a client without a crash,
// with text of valid UTF-8, and the open applications made of them keep to their bounds.
#include <cstdint>
#include <string_view>

#include "computer/desktop/open_rules.h"
#include "computer/desktop/window_properties.h"
#include "fuzz/require.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace computer::open;
    std::string_view input(reinterpret_cast<char const*>(data), size);
    // Fields are separated by 0xFF, seven to a window; an empty field is a missing property.
    std::vector<std::optional<std::string>> fields;
    while (!input.empty()) {
        auto const end = input.find('\xFF');
        auto const field = input.substr(0, end);
        fields.push_back(field.empty() ? std::nullopt : std::optional<std::string>(field));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    StateAtoms const atoms{.normal = 0x01020304, .dialog = 0x0D0E0F10, .skip_taskbar = 0x05060708, .hidden = 0x090A0B0C};
    Snapshot snapshot;
    snapshot.managed = true;
    snapshot.own_pid = 1;
    snapshot.current_desktop = 0;
    std::vector<std::uint32_t> stacking;
    for (std::size_t at = 0; at < fields.size(); at += 7) {
        auto const field = [&](std::size_t i) { return at + i < fields.size() ? fields[at + i] : std::nullopt; };
        WindowProperties properties{std::uint32_t(at / 7 + 1), (at / 7) % 2 == 0, field(0), field(1), field(2), field(3),
                                    field(4), field(5), field(6)};
        Client const client = client_of(properties, atoms);
        require(util::utf8::is_valid(client.title) && util::utf8::is_valid(client.instance) && util::utf8::is_valid(client.app_class));
        require(client.pid >= 0);
        snapshot.clients.push_back(client);
        stacking.insert(stacking.begin(), client.window);
    }
    snapshot.stacking = stacking;
    auto const apps = open_apps_of(snapshot, nullptr, nullptr);
    require(apps.size() <= most_apps);
    std::size_t windows = 0;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        require(apps[i].pid > 1 && apps[i].frontmost == (i == 0 && apps[i].frontmost));
        require(apps[i].windows.size() <= most_windows_per_app);
        windows += apps[i].windows.size();
        for (auto const& window : apps[i].windows) {
            require(!window.title.empty() && util::utf8::is_valid(window.title));
        }
    }
    require(windows <= most_windows);
    return 0;
}
