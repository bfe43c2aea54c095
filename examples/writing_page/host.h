#pragma once

// One page of the service open in the writing view, in a window of its own: the view the workspace
// shows, with its saving, title and find bar, for trying the view against a local service and for
// the end-to-end tests that drive it through the X server.

#include <functional>
#include <optional>
#include <string>

#include "api/pages.h"
#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/geometry/geometry.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/writing_view/writing_view.h"

namespace writing_page {

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<workspace::writing_view::WritingView> view;
};

// Called with the header's save status once the page is open for writing (often nothing), then
// each time it changes: "Saving", "Saved", "Save failed" or nothing.
using StatusShown = std::function<void(std::string const&)>;

// Called with the page's text, its blocks joined by " | ", once it is open for writing and each
// time it changes (typed here or taken in from the live room).
using TextShown = std::function<void(std::string const&)>;

// Sets up once what the application sets up at start-up for its signed-in screens: the assets, the
// theme following the desktop, and the kit's, the editor's and the workspace's actions and keys.
void prepare(vorn::App& app);

// Opens the window at `bounds`, focused, with the workspace's keys bound, and opens the page in it;
// with `session` the page joins its live room.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, api::pages::Page page,
                          connection::Connection connection, workspace::local::PageBackup backup,
                          StatusShown on_status = {}, std::optional<collab::session::Session> session = std::nullopt,
                          TextShown on_text = {});

}  // namespace writing_page
