#pragma once

// The screen in place of a project or page that failed to open: what went wrong, a way to read the
// page list again and a way back to the library; for a missing page, the drafts this computer kept
// of pages no longer listed.

#include <optional>

#include "ui/press.h"
#include "vorn/element/element.h"
#include "workspace/unopened/unopened.h"

namespace vorn {
class App;
class Window;
}  // namespace vorn

namespace workspace::shell {

struct UnopenedScreen {
    unopened::Unopened unopened;
    // The library is reading that project's page list again: retrying now would only repeat it.
    bool rereading = false;
    ui::press::ClickHandler on_retry;
    ui::press::ClickHandler on_back;
    // The unlisted drafts, shown on the page screen unless their list is idle, or read and empty.
    std::optional<vorn::AnyElement> unlisted_drafts;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace workspace::shell
