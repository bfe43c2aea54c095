/*
 * Carries out the shell's commands by changing the workspace's own state, handing the change to
 * the views that depend on it and then notifying. Outside the canvas, a change of sidebar or
 * minimal mode also reframes the open page. Moves to the library or the writing record go through
 * navigate, while signing out is just emitted as an event for a subscriber to act on. The feedback
 * dialog lives in panels_ with its subscription until it reports an event.
 */
#include "workspace/workspace.h"

#include "workspace/parts/parts.h"

// The workspace's answers to its shell's commands: the sidebar, minimal mode, the library, the
// writing record, signing out and the feedback dialog.
namespace workspace {

void Workspace::toggle_sidebar(vorn::Window&, vorn::Context<Workspace>& cx)
{
    // The canvas keeps a sidebar flag of its own, which its header's inset follows.
    if (navigation_->history.current.is<Place::Canvas>()) {
        // The flag flips even when no canvas panel exists, so the workspace's value does not
        // depend on one being there.
        canvas_sidebar_open = !canvas_sidebar_open;
        if (panels_->canvas) {
            panels_->canvas->canvas.update(cx, [open = canvas_sidebar_open](canvas::Canvas& c, vorn::Context<canvas::Canvas>& ccx) {
                if (c.set_sidebar_open(open) != open) {
                    ccx.notify();
                }
            });
        }
    } else {
        set_sidebar_open(!sidebar_open, cx);
        // Runs after set_sidebar_open, so the preview is given the new state and not the old one.
        preview.sidebar_toggled(sidebar_open);
    }
    cx.notify();
}

void Workspace::set_sidebar_open(bool open, vorn::Context<Workspace>& cx)
{
    sidebar_open = open;
    // The panel beside the page needs the flag because an open sidebar lowers the widest width it
    // may take.
    cx->update_entity(*panels_->beside, [&](side_panel::beside::Beside& beside, vorn::Context<side_panel::beside::Beside>& c) {
        beside.set_sidebar_open(open, c);
    });
    frame_open_page(cx);
    cx.notify();
}

void Workspace::toggle_minimal_mode(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    minimal_mode = !minimal_mode;
    if (minimal_mode) {
        // Entering minimal mode closes the side panel; leaving it does not bring the panel back.
        show_side_panel(side_panel::SidePanel{side_panel::panels::Closed{}}, window, cx);
    }
    frame_open_page(cx);
    cx.notify();
}

void Workspace::go_to_library(vorn::Window& window, vorn::Context<Workspace>& cx) { navigate(Place::Library{}, window, cx); }

void Workspace::open_writing_record(library::ProjectId const& project, std::optional<library::PageId> const& page,
                                    vorn::Window& window, vorn::Context<Workspace>& cx)
{
    navigate(Place::WritingRecord{project, page}, window, cx);
}

void Workspace::request_sign_out(vorn::Context<Workspace>& cx) { cx.emit(WorkspaceEvent::SignOutRequested); }

void Workspace::open_feedback(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using shell::feedback::FeedbackDialog;
    using shell::feedback::FeedbackEvent;
    // A fresh dialog each time: what an earlier one held is gone with it.
    auto dialog = FeedbackDialog::open(session_->connection, window, cx);
    // Any event from the dialog closes it and returns focus to the workspace; SessionEnded ends
    // the session as well.
    auto subscription = cx.subscribe_in(dialog, window,
                                        [](Workspace& self, vorn::Entity<FeedbackDialog> const&, FeedbackEvent const& event,
                                           vorn::Window& window, vorn::Context<Workspace>& cx) {
                                            self.panels_->feedback.reset();
                                            self.focus_self(window, cx);
                                            if (event == FeedbackEvent::SessionEnded) {
                                                self.end_session(cx);
                                            }
                                            cx.notify();
                                        });
    // Dialog and subscription are stored together, so resetting the one slot drops both.
    panels_->feedback.emplace(parts::Panels::OpenFeedback{std::move(dialog), std::move(subscription)});
    cx.notify();
}

}  // namespace workspace
