#pragma once

// The workspace's shell in a window of its own, over a signed-in connection: the frame with a
// library sidebar, a page place whose content is a plain text, the account menu, the feedback
// dialog, minimal mode and a sign-in screen after Log out. The end-to-end tests drive it through
// the X server.

#include <optional>
#include <string>
#include <vector>

#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "util/error.h"
#include "vorn/base/window_handle.h"
#include "vorn/element/view.h"
#include "workspace/connection/connection.h"
#include "workspace/shell/feedback/feedback_dialog.h"
#include "workspace/shell/modes.h"

namespace shell_window {

class Host : public ui::menu_slot::MenuHost<Host, int> {
public:
    Host(workspace::connection::Connection connection, vorn::FocusHandle focus);

    workspace::shell::Modes modes;
    bool signed_out = false;
    ui::anchors::Anchors anchors;
    std::optional<vorn::Entity<workspace::shell::feedback::FeedbackDialog>> feedback;

    ui::menu_slot::MenuSlot<int>& menu_slot() { return slot_; }
    ui::menu_slot::MenuSlot<int> const& menu_slot() const { return slot_; }
    vorn::FocusHandle menu_opener() const { return focus_; }

    // The shell's commands.
    void go_back(vorn::Window&, vorn::Context<Host>&) {}
    void go_forward(vorn::Window&, vorn::Context<Host>&) {}
    void go_to_library(vorn::Window&, vorn::Context<Host>&) {}
    void toggle_sidebar(vorn::Window&, vorn::Context<Host>& cx);
    void show_settings_section(std::uint8_t, vorn::Window&, vorn::Context<Host>&) {}
    void request_sign_out(vorn::Context<Host>& cx);
    void open_feedback(vorn::Window& window, vorn::Context<Host>& cx);
    void search_writing(vorn::Window&, vorn::Context<Host>&) {}
    void toggle_minimal_mode(vorn::Window&, vorn::Context<Host>& cx);
    void open_writing_record(std::string const&, std::optional<std::string> const&, vorn::Window&, vorn::Context<Host>&) {}

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Host>& cx);

private:
    workspace::connection::Connection connection_;
    vorn::FocusHandle focus_;
    ui::menu_slot::MenuSlot<int> slot_;
    std::optional<vorn::Subscription> feedback_subscription_;
};

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Host> host;
};

// Opens the window at `bounds`, focused on the shell.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds, workspace::connection::Connection connection);

}  // namespace shell_window
