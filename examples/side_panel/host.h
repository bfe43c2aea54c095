#pragma once

// A window that stands a plain view beside a page, as the workspace stands the chat beside the
// open page: for trying the panel's width, its edge and its motion on a real desktop, and for the
// end-to-end test that drives the edge through the X server.

#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "workspace/side_panel/beside.h"

namespace side_panel {

// What the host shows as the chat: a panel with its name.
struct PlainChat {
    vorn::AnyElement render(vorn::Window& window, vorn::Context<PlainChat>& cx);
};

struct Host {
    vorn::Entity<workspace::side_panel::beside::Beside> beside;
    vorn::Entity<PlainChat> chat;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx);
};

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Host> host;
};

// Opens the host's window at `bounds` with the chat shown beside the page.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds);

}  // namespace side_panel
