// The controller of native window tab groups: adding, removing, activating and moving tabs.

#include "vorn/app/system_window_tabs.h"

#include <algorithm>

#include "vorn/app/app.h"

namespace vorn {

namespace {

// Gives the window ids in ascending order, so two tab lists can be compared as sets whatever their
// tab order. With `except` absent no id equals it and all tabs are kept.
std::vector<WindowId> sorted_ids(std::vector<SystemWindowTab> const& tabs, std::optional<WindowId> except)
{
    std::vector<WindowId> ids;
    for (auto const& tab : tabs) {
        if (tab.id != except) {
            ids.push_back(tab.id);
        }
    }
    std::sort(ids.begin(), ids.end(), [](WindowId a, WindowId b) { return a.as_u64() < b.as_u64(); });
    return ids;
}

}  // namespace

void SystemWindowTabController::init(App& app) { app.set_global(SystemWindowTabController{}); }

// The map is ordered, so its last key is the largest. Groups 0 and 2 give 3: a gap is not
// refilled, but a number above all remaining groups can come back once its group is gone.
std::size_t SystemWindowTabController::unused_group_number() const
{
    return tab_groups_.empty() ? 0 : tab_groups_.rbegin()->first + 1;
}

void SystemWindowTabController::add_tab(App& app, WindowId window, std::vector<SystemWindowTab> reported)
{
    auto& controller = app.global_mut<SystemWindowTabController>();
    auto own = std::find_if(reported.begin(), reported.end(), [&](auto const& tab) { return tab.id == window; });
    // A report that doesn't list the window itself holds no tab to record, so nothing is changed.
    if (own == reported.end()) {
        return;
    }
    auto const others = sorted_ids(reported, window);
    for (auto& [number, tabs] : controller.tab_groups_) {
        // With 1 and 2 recorded as a group, a report of 3, 1, 2 for window 3 leaves 1 and 2 as the
        // others, so 3 joins that group at its end. A window reported alone has no others, matches
        // no group that holds tabs, and gets a group of its own.
        if (sorted_ids(tabs, std::nullopt) == others) {
            tabs.push_back(*own);
            return;
        }
    }
    controller.tab_groups_.emplace(controller.unused_group_number(), std::move(reported));
}

// Searches all groups instead of stopping at the first hit, and returns a copy of the tab, or
// nothing when the window is not recorded.
std::optional<SystemWindowTab> SystemWindowTabController::remove(WindowId window)
{
    std::optional<SystemWindowTab> removed;
    for (auto& [number, tabs] : tab_groups_) {
        auto it = std::find_if(tabs.begin(), tabs.end(), [&](auto const& tab) { return tab.id == window; });
        if (it != tabs.end()) {
            removed = *it;
            tabs.erase(it);
        }
    }
    // Emptied groups are dropped after the loop, because erasing map entries during it would
    // invalidate the iteration.
    std::erase_if(tab_groups_, [](auto const& group) { return group.second.empty(); });
    return removed;
}

std::optional<SystemWindowTab> SystemWindowTabController::remove_tab(App& app, WindowId window)
{
    return app.global_mut<SystemWindowTabController>().remove(window);
}

void SystemWindowTabController::mark_active(App& app, WindowId window, Instant now)
{
    for (auto& [number, tabs] : app.global_mut<SystemWindowTabController>().tab_groups_) {
        for (SystemWindowTab& tab : tabs) {
            if (tab.id == window) {
                tab.last_active = now;
            }
        }
    }
}

void SystemWindowTabController::move_tab_to_new_window(App& app, WindowId window)
{
    auto& controller = app.global_mut<SystemWindowTabController>();
    auto removed = controller.remove(window);
    if (!removed) {
        return;
    }
    // The number is chosen after the removal, so a window that was alone in the highest group may
    // get the same number again.
    controller.tab_groups_.emplace(controller.unused_group_number(), std::vector{*removed});
}

// Puts the window's own group first and appends the other groups in ascending number. With 0: A
// and 1: B, C, merging from C leaves one group 0 holding B, C, A. An unrecorded window changes
// nothing.
void SystemWindowTabController::merge_all_windows(App& app, WindowId window)
{
    auto& controller = app.global_mut<SystemWindowTabController>();
    auto own = std::find_if(controller.tab_groups_.begin(), controller.tab_groups_.end(), [&](auto const& group) {
        return std::any_of(group.second.begin(), group.second.end(), [&](auto const& tab) { return tab.id == window; });
    });
    if (own == controller.tab_groups_.end()) {
        return;
    }
    std::vector<SystemWindowTab> merged = own->second;
    // `merged` grows in the loop below; this copy stays fixed, so tabs are compared with the
    // starting group alone. That group is also among the groups walked, and its tabs must not be
    // added twice.
    auto const first = merged;
    auto groups = std::exchange(controller.tab_groups_, {});
    for (auto& [number, tabs] : groups) {
        for (auto& tab : tabs) {
            if (std::find(first.begin(), first.end(), tab) == first.end()) {
                merged.push_back(std::move(tab));
            }
        }
    }
    controller.tab_groups_.emplace(0, std::move(merged));
}

// Finds the neighbour in the first group that holds the window and activates it; an unrecorded
// window does nothing.
void SystemWindowTabController::select_beside(App& app, WindowId window, bool next)
{
    auto& controller = app.global_mut<SystemWindowTabController>();
    std::optional<WindowId> target;
    for (auto const& [number, tabs] : controller.tab_groups_) {
        auto it = std::find_if(tabs.begin(), tabs.end(), [&](auto const& tab) { return tab.id == window; });
        if (it == tabs.end()) {
            continue;
        }
        std::size_t const position = static_cast<std::size_t>(it - tabs.begin());
        // Both directions wrap. With three tabs, next from position 2 gives 3 % 3 = 0, and
        // previous from 0 gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned
        // subtraction from going below zero. A lone tab selects itself.
        std::size_t const index = next ? (position + 1) % tabs.size() : (position + tabs.size() - 1) % tabs.size();
        target = tabs[index].handle.window_id();
        break;
    }
    if (!target) {
        return;
    }
    // The recorded window may no longer exist, in which case the callback gets null and nothing is
    // activated.
    app.update_window_erased(*target, [](WindowBase* found, App&) {
        if (found != nullptr) {
            found->activate();
        }
    });
}

void SystemWindowTabController::select_next_tab(App& app, WindowId window) { select_beside(app, window, true); }

void SystemWindowTabController::select_previous_tab(App& app, WindowId window) { select_beside(app, window, false); }

}  // namespace vorn
