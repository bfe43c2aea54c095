// The rules that choose and order the open applications from a reading of the display.

#include "computer/desktop/open_rules.h"

#include <algorithm>
#include <limits>

#include "util/percent.h"
#include "util/utf8.h"

namespace computer::open {

namespace {

constexpr std::uint32_t every_desktop = 0xFFFFFFFF;
constexpr std::size_t most_file_bytes = 1024;
constexpr std::size_t most_web_bytes = 2048;

Client const* client_of(Snapshot const& snapshot, std::uint32_t window)
{
    auto const found = std::ranges::find(snapshot.clients, window, &Client::window);
    return found == snapshot.clients.end() ? nullptr : &*found;
}

// Shown now: mapped, not minimised, and on the desktop the writer looks at.
bool shown(Snapshot const& snapshot, Client const& client)
{
    if (!client.mapped || client.hidden) {
        return false;
    }
    return !client.desktop || !snapshot.current_desktop || *client.desktop == every_desktop ||
           *client.desktop == *snapshot.current_desktop;
}

void add_once(std::vector<std::int32_t>& order, Client const* client)
{
    if (client != nullptr && client->pid > 0 && std::ranges::find(order, client->pid) == order.end()) {
        order.push_back(client->pid);
    }
}

std::string first_characters(std::string const& text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        at += util::utf8::decode_lossy(text, at).len;
    }
    return text.substr(0, std::min(at, text.size()));
}

}  // namespace

std::vector<std::int32_t> window_order(Snapshot const& snapshot)
{
    std::vector<std::int32_t> order;
    if (snapshot.stacking) {
        for (auto window = snapshot.stacking->rbegin(); window != snapshot.stacking->rend(); ++window) {
            Client const* client = client_of(snapshot, *window);
            if (client != nullptr && shown(snapshot, *client)) {
                add_once(order, client);
            }
        }
        return order;
    }
    // Without a stacking list the active window is the one thing known to be on top.
    if (snapshot.active) {
        if (Client const* client = client_of(snapshot, *snapshot.active); client != nullptr && shown(snapshot, *client)) {
            add_once(order, client);
        }
    }
    for (auto const& client : snapshot.clients) {
        if (shown(snapshot, client)) {
            add_once(order, &client);
        }
    }
    return order;
}

std::vector<Candidate> candidates(Snapshot const& snapshot)
{
    std::vector<Candidate> found;
    for (auto const& client : snapshot.clients) {
        if (client.pid <= 0 || client.pid == snapshot.own_pid || !client.normal || client.skip_taskbar) {
            continue;
        }
        auto same = std::ranges::find(found, client.pid, &Candidate::pid);
        if (same == found.end()) {
            found.push_back({client.pid, client.instance, client.app_class, {}});
            same = found.end() - 1;
        }
        same->windows.push_back(client);
    }
    auto const order = window_order(snapshot);
    auto const key = [&](Candidate const& candidate) {
        auto const at = std::ranges::find(order, candidate.pid);
        return at == order.end() ? std::numeric_limits<std::ptrdiff_t>::max() : at - order.begin();
    };
    std::ranges::stable_sort(found, {}, key);
    return found;
}

std::vector<OpenApp> open_apps_of(Snapshot const& snapshot, Identify const& identify, Documents const& documents)
{
    auto const listed = candidates(snapshot);
    auto const order = window_order(snapshot);
    auto const shown_documents = documents ? documents(listed) : std::vector<std::vector<WindowDocument>>{};
    std::vector<OpenApp> apps;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        auto const& candidate = listed[i];
        Identity named = identify ? identify(candidate) : Identity{candidate.instance, candidate.app_class};
        OpenApp app{std::move(named.name), std::move(named.bundle_id), candidate.pid, false, {}};
        for (std::size_t w = 0; w < candidate.windows.size(); ++w) {
            OpenWindow window{candidate.windows[w].window, candidate.windows[w].title, std::monostate{}};
            if (i < shown_documents.size() && w < shown_documents[i].size()) {
                window.document = shown_documents[i][w];
            }
            app.windows.push_back(std::move(window));
        }
        apps.push_back(std::move(app));
    }
    if (!apps.empty() && std::ranges::find(order, apps.front().pid) != order.end()) {
        apps.front().frontmost = true;
    }
    bound(apps);
    return apps;
}

void bound(std::vector<OpenApp>& apps)
{
    if (apps.size() > most_apps) {
        apps.resize(most_apps);
    }
    std::size_t budget = most_windows;
    for (auto& app : apps) {
        std::erase_if(app.windows, [](OpenWindow const& window) {
            return window.title.empty() && std::holds_alternative<std::monostate>(window.document);
        });
        std::size_t const kept = std::min({most_windows_per_app, budget, app.windows.size()});
        app.windows.resize(kept);
        budget -= kept;
        for (auto& window : app.windows) {
            window.title = first_characters(window.title, most_title_characters);
        }
    }
}

WindowDocument document_of(std::string_view address)
{
    if (address.size() < 7) {
        return std::monostate{};
    }
    if (address.size() <= most_web_bytes && (address.starts_with("https://") || address.starts_with("http://"))) {
        return Web{std::string(address)};
    }
    if (!address.starts_with("file://")) {
        return std::monostate{};
    }
    std::string_view rest = address.substr(7);
    if (rest.size() > 8 && rest.starts_with("localhost")) {
        rest.remove_prefix(9);
    }
    auto path = util::percent::strictly_decoded(rest);
    // A NUL cannot be in a path: what follows it would name another file to every reader.
    if (!path || path->size() > most_file_bytes || !path->starts_with('/') || path->find('\0') != std::string::npos ||
        !util::utf8::is_valid(*path)) {
        return std::monostate{};
    }
    return File{std::move(*path)};
}

}  // namespace computer::open
