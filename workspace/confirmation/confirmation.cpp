// The workspace's open yes-or-no question.

#include "workspace/confirmation/confirmation.h"

#include "vorn/window_input/window_input.h"
#include "workspace/confirmation/dialog.h"
#include "util/log.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

constexpr std::string_view confirmation_log = "workspace::confirmation";

}  // namespace

// The coroutine's frame owns `waiting`, though the body never uses it. Destroying the task
// destroys the frame, and that is what makes the question's weak pointer expire.
vorn::Task<bool> confirmation::answer_of(runtime::OneshotReceiver<bool> answer, std::shared_ptr<void const> waiting)
{
    (void)waiting;
    std::optional<bool> given = co_await std::move(answer);
    // The result is empty when the sender was dropped without sending, and that counts as no.
    co_return given.value_or(false);
}

vorn::Task<bool> Workspace::confirm(confirmation::Question question, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto [sender, receiver] = runtime::oneshot<bool>();
    // One question at a time: the open one is answered no, and gives the focus back first, so that
    // the new one remembers what the writer had focused before either.
    answer_confirmation(false, window, cx);
    auto focus = cx.focus_handle();
    // The answer it is put on is a tab stop like the dialog's other controls.
    focus.set_tab_stop(true);
    // Stays empty when the window has no input or nothing was focused. The answer then sends the
    // focus to the workspace itself.
    std::optional<vorn::FocusHandle> restore;
    if (auto* input = window.input()) {
        restore = input->focused(cx);
        input->focus(focus, cx);
    }
    // The value is never read; only the lifetime counts. The question keeps a weak pointer to it,
    // and the returned task gets the strong one.
    auto waiting = std::make_shared<bool const>(true);
    panels_->confirmation.emplace(
        confirmation::Confirmation{std::move(restore), std::move(sender), waiting, std::move(question), std::move(focus)});
    cx.notify();
    return confirmation::answer_of(std::move(receiver), std::move(waiting));
}

void Workspace::answer_confirmation(bool answer, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Taken out before the answer is sent, so the question is already closed when the asker hears
    // of it, and a second answer finds nothing and returns.
    auto open = std::exchange(panels_->confirmation, std::nullopt);
    if (!open) {
        return;
    }
    // Only logged: the dialog still has to close and the focus still has to go back, even with
    // nobody waiting.
    if (open->asker.expired()) {
        util::log::debug(confirmation_log, "a question was answered after its asker had gone");
    }
    open->answer.send(answer);
    if (open->restore) {
        if (auto* input = window.input()) {
            input->focus(*open->restore, cx);
        }
    } else {
        focus_self(window, cx);
    }
    cx.notify();
}

std::optional<vorn::AnyElement> Workspace::render_confirmation(vorn::Window&, vorn::Context<Workspace>& cx)
{
    if (!panels_->confirmation) {
        return std::nullopt;
    }
    // Makes the click handlers for both buttons, which differ only in the answer they carry.
    auto answering = [&cx](bool answer) {
        return cx.listener<vorn::ClickEvent>([answer](Workspace& workspace, vorn::ClickEvent const&, vorn::Window& window,
                                                      vorn::Context<Workspace>& cx) { workspace.answer_confirmation(answer, window, cx); });
    };
    // Dismissing counts as no. The weak handle lets the dialog outlive the workspace without
    // holding it.
    auto dismissed = [self = cx.weak_entity()](vorn::Window& window, vorn::App& app) {
        auto alive = self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
            workspace.answer_confirmation(false, window, cx);
        });
        if (!alive) {
            util::log::debug(confirmation_log, "the workspace closed with a question open");
        }
    };
    // Cancel's handler comes before confirm's. Both have the same type, so swapping them would
    // compile and turn each answer into its opposite.
    return confirmation::dialog(panels_->confirmation->question, panels_->confirmation->focus, answering(false), answering(true),
                                std::move(dismissed));
}

}  // namespace workspace
