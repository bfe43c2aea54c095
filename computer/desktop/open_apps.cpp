// Listing the open applications with their windows and documents.

#include "computer/desktop/open_apps.h"

#include <system_error>
#include <thread>
#include <unistd.h>

#include <xcb/xcb.h>

#include "computer/desktop/desktop_entries.h"
#include "computer/desktop/documents.h"
#include "computer/desktop/open_rules.h"
#include "computer/desktop/x11_snapshot.h"

namespace computer::open {

namespace {

// One thread a candidate, so that slow applications wait side by side; one that cannot be started
// leaves its application without documents.
std::vector<std::vector<WindowDocument>> documents_side_by_side(std::vector<Candidate> const& candidates, std::string const& address)
{
    std::vector<std::vector<WindowDocument>> documents(candidates.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        try {
            threads.emplace_back([&, i] { documents[i] = accessible_documents(candidates[i], address); });
        } catch (std::system_error const&) {
            threads.emplace_back();
        }
    }
    for (auto& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    return documents;
}

}  // namespace

std::vector<OpenApp> open_apps_on(xcb_connection_t* connection, std::int32_t own_pid, std::optional<std::string> const& accessibility)
{
    Snapshot const snapshot = snapshot_on(connection, own_pid);
    auto const entries = apps::desktop_entries();
    Identify const identify = [&](Candidate const& candidate) {
        if (auto const* entry = apps::entry_of(entries, candidate.instance, candidate.app_class)) {
            return Identity{entry->id, entry->name};
        }
        return Identity{candidate.instance, candidate.app_class};
    };
    Documents documents;
    if (accessibility) {
        documents = [&](std::vector<Candidate> const& candidates) { return documents_side_by_side(candidates, *accessibility); };
    }
    return open_apps_of(snapshot, identify, documents);
}

std::vector<OpenApp> open_apps_on(xcb_connection_t* connection)
{
    return open_apps_on(connection, static_cast<std::int32_t>(::getpid()), accessibility_bus(accessibility_bus_on(connection)));
}

std::vector<OpenApp> open_apps()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return {};
    }
    auto apps = open_apps_on(c);
    xcb_disconnect(c);
    return apps;
}

}  // namespace computer::open
