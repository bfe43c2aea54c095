#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"

namespace vorn {

class App;

// One window of a native tab group, as the framework records it.
struct SystemWindowTab {
    AnyWindowHandle handle;
    WindowId id;
    util::SharedString title;
    Instant last_active;

    friend bool operator==(SystemWindowTab const&, SystemWindowTab const&) = default;
};

// The application global that records which windows share a native tab group, so the platform's
// tab commands (next, previous, merge all, move to a new window) can be answered. Every operation
// but `init` marks the global changed.
class SystemWindowTabController {
public:
    static void init(App& app);

    // Records `window` in the group whose other windows are those the platform reports with it,
    // or records the reported group whole when no recorded group matches.
    static void add_tab(App& app, WindowId window, std::vector<SystemWindowTab> reported);
    static std::optional<SystemWindowTab> remove_tab(App& app, WindowId window);
    static void move_tab_to_new_window(App& app, WindowId window);
    static void merge_all_windows(App& app, WindowId window);
    static void select_next_tab(App& app, WindowId window);
    static void select_previous_tab(App& app, WindowId window);
    // The window became active at `now`: its tab in every group records it.
    static void mark_active(App& app, WindowId window, Instant now);

    std::map<std::size_t, std::vector<SystemWindowTab>> const& tab_groups() const { return tab_groups_; }
    std::optional<bool> tab_bar_visible;

private:
    std::optional<SystemWindowTab> remove(WindowId window);
    std::size_t unused_group_number() const;
    static void select_beside(App& app, WindowId window, bool next);

    std::map<std::size_t, std::vector<SystemWindowTab>> tab_groups_;
};

}  // namespace vorn
