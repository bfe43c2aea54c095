#pragma once

// A window that hosts the search palette as the workspace does: Ctrl+K opens it over the window
// (while search is offered) and closes it again, a chosen hit closes it and is remembered, and
// closing gives the focus back to what had it. For trying the palette against a local service and
// for the end-to-end test that drives it through the X server.

#include <optional>
#include <vector>

#include "api/search.h"
#include "util/error.h"
#include "vorn/base/focus.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "connection/connection.h"
#include "workspace/search/palette.h"

namespace search_palette {

class Host {
public:
    Host(connection::Connection connection, vorn::Context<Host>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx);
    void toggle(vorn::Window& window, vorn::Context<Host>& cx);

    vorn::FocusHandle focus_handle;
    std::optional<vorn::Entity<workspace::search::palette::SearchPalette>> palette;
    std::vector<api::search::SearchHit> opened;

private:
    void close(vorn::Window& window, vorn::Context<Host>& cx);

    connection::Connection connection_;
    std::optional<vorn::FocusHandle> restore_focus_;
    std::optional<vorn::Subscription> subscription_;
};

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Host> host;
};

// Opens the host's window at `bounds`, focused, with the palette's keys bound and search offered.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, connection::Connection connection);

}  // namespace search_palette
