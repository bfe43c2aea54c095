// Closing the window or quitting: the open page saves first. While the service cannot be reached
// a save never ends, so the wait is bounded: after `departure_limit` the window goes when the
// page's edits are kept on this computer, and otherwise only when the writer agrees to lose them.

#include <array>

#include "orlith/main_window/main_window.h"
#include "theme/theme.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/prompt_buttons.h"
#include "workspace/leaving.h"
#include "workspace/writing_view/draft.h"
#include "workspace/writing_view/writing_view.h"

namespace orlith::main_window {

namespace {

workspace::writing_view::draft::Draft const* open_draft(screen::WorkspaceOpen const& open, vorn::App& app)
{
    auto view = app.read_entity(open.workspace).open_view();
    return view ? app.read_entity(*view).draft() : nullptr;
}

bool unsaved(workspace::writing_view::draft::Draft const& draft)
{
    return !std::holds_alternative<workspace::autosave::Saved>(draft.autosave.status);
}

// The last edits are on disk: a local draft was kept and no edit has come since (an edit starts
// the wait before the next save and keep).
bool kept_locally(workspace::writing_view::draft::Draft const& draft)
{
    return draft.kept_write.has_value() && !draft.debounce.has_value();
}

constexpr std::string_view waiting_notice =
    "Orlith closes once your edits are saved. While the service is away, they are kept on this computer.";
constexpr std::string_view unsaved_message = "Your latest changes are not saved.";
constexpr std::string_view unsaved_detail =
    "Orlith could not reach the service or keep them on this computer. If you close the window now, they are lost.";

}  // namespace

bool MainWindow::depart(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    auto* open = std::get_if<screen::WorkspaceOpen>(&screen_);
    if (!open) {
        return true;
    }
    auto const* draft = open_draft(*open, cx);
    if (!draft || !unsaved(*draft)) {
        return true;
    }
    cx.update_entity(open->workspace, [&](workspace::Workspace& workspace, vorn::Context<workspace::Workspace>& c) {
        workspace.leave(workspace::Leaving::Depart{}, window, c);
    });
    return false;
}

void MainWindow::close(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    if (should_close(window, cx)) {
        window.remove();
    }
}

bool MainWindow::should_close(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    // At once, without the wait of a move: a window closed right after a move keeps its last place.
    keep_placement(window, cx);
    if (depart(window, cx)) {
        return true;
    }
    after_leaving_ = AfterLeaving::Close;
    wait_for_departure(window, cx);
    return false;
}

void MainWindow::wait_for_departure(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    departure_question_.reset();
    departure_bound_ = cx.spawn_in(window, [](vorn::WeakEntity<MainWindow> self, vorn::AsyncWindowContext acx) -> vorn::Task<void> {
        co_await acx.app().background_executor().timer(departure_limit);
        (void)acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>& cx) { main.departure_overdue(window, cx); });
        });
    });
}

std::optional<vorn::AnyElement> MainWindow::departure_notice(vorn::App& app) const
{
    if (!departure_bound_ || after_leaving_ != AfterLeaving::Close) {
        return std::nullopt;
    }
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    return vorn::into_any_element(vorn::div()
                                      .id("departure-notice")
                                      .role(vorn::A11yRole::Status)
                                      .aria_label(util::SharedString::from_static(waiting_notice))
                                      .absolute()
                                      .bottom(vorn::rems(1.5f))
                                      .left(vorn::px(0))
                                      .right(vorn::px(0))
                                      .flex()
                                      .justify_center()
                                      .child(vorn::div()
                                                 .p_x(vorn::rems(1.0f))
                                                 .p_y(vorn::rems(0.625f))
                                                 .rounded(vorn::rems(0.5f))
                                                 .bg(palette.surface_raised)
                                                 .border_1()
                                                 .border_color(palette.border)
                                                 .shadow(palette.shadow_popover)
                                                 .text_color(palette.text)
                                                 .child(util::SharedString::from_static(waiting_notice))));
}

void MainWindow::departure_overdue(vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    auto* open = std::get_if<screen::WorkspaceOpen>(&screen_);
    // Runs inside the bound's task, which therefore stays held until it is replaced or `Left` comes.
    if (after_leaving_ != AfterLeaving::Close || !open) {
        return;
    }
    auto const* draft = open_draft(*open, cx);
    if (!draft || kept_locally(*draft)) {
        util::log::warn(target, "the open page could not be saved before the window closed; its edits are kept on this computer");
        after_leaving_ = AfterLeaving::Nothing;
        window.remove();
        return;
    }
    std::array const buttons{vorn::PromptButton{vorn::PromptButton::Kind::Cancel, util::SharedString("Keep Editing")},
                             vorn::PromptButton{vorn::PromptButton::Kind::Other, util::SharedString("Close Anyway")}};
    auto answer = vorn::prompt_with_buttons(window, vorn::PromptLevel::Warning, util::SharedString(unsaved_message),
                                            util::SharedString(unsaved_detail), buttons, cx);
    departure_question_ = cx.spawn_in(window, [answer = std::move(answer)](vorn::WeakEntity<MainWindow> self,
                                                                        vorn::AsyncWindowContext acx) mutable -> vorn::Task<void> {
        std::optional<std::size_t> chosen = co_await answer;
        (void)acx.update([&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](MainWindow& main, vorn::Context<MainWindow>&) {
                if (chosen == std::size_t(1) && main.after_leaving_ == AfterLeaving::Close) {
                    window.remove();
                    return;
                }
                // Keep Editing: the window stays, and a later close asks again.
                main.after_leaving_ = AfterLeaving::Nothing;
            });
        });
    });
}

}  // namespace orlith::main_window
