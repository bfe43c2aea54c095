/*
 * Turns the guard's verdict on a transfer request into an open dialog or a notice, and closes that
 * notice again. The state it shares is the Transfers entity: its capabilities decide the verdict,
 * its notice flag decides whether anything is drawn, and its focus handle takes the keyboard
 * meanwhile. Both the retry and the dismissal end in close_transfer_notice, which lowers the flag,
 * starts a new availability read if asked to, and returns the focus to the workspace.
 */
#include "util/log.h"
#include "vorn/window_input/window_input.h"
#include "workspace/commands/transfer_guard.h"
#include "connection/on_main.h"
#include "workspace/parts/parts.h"
#include "workspace/transfers/transfers.h"
#include "workspace/workspace.h"

// The workspace's side of imports and exports: the guard that lets a transfer dialog open only
// while the service offers transfers, and the notice shown when it does not.
namespace workspace {

namespace {

constexpr std::string_view transfers_log = "workspace::transfers";

}  // namespace

void Workspace::guard_transfer(commands::transfers::TransferRequest request, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using namespace commands::transfers;
    // The call has to be qualified: inside this method the plain name finds the member function
    // and not the free one, despite the using directive.
    auto guarded = commands::transfers::guard_transfer(std::move(request), cx.read_entity(*panels_->transfers).capabilities());
    if (auto* exporting = std::get_if<OpenExport>(&guarded)) {
        open_export(std::move(exporting->project), std::nullopt, window, cx);
        return;
    }
    if (auto* importing = std::get_if<OpenImport>(&guarded)) {
        open_import(std::move(importing->project), std::nullopt, window, cx);
        return;
    }
    // The handle is returned by value, so the focus is moved after the entity's update has ended.
    auto focus = panels_->transfers->update(cx, [](transfers::Transfers& transfers, vorn::Context<transfers::Transfers>& cx) {
        transfers.notice = true;
        cx.notify();
        return transfers.notice_focus;
    });
    if (auto* input = window.input()) {
        input->focus(focus, cx);
    }
    cx.notify();
}

void Workspace::close_transfer_notice(bool read_again, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    panels_->transfers->update(cx, [](transfers::Transfers& transfers, vorn::Context<transfers::Transfers>& cx) {
        transfers.notice = false;
        cx.notify();
    });
    // The read is only started here. The notice is already down by then, and the answer matters to
    // the next request that is guarded.
    if (read_again) {
        read_transfer_availability(cx);
    }
    focus_self(window, cx);
    cx.notify();
}

void Workspace::read_transfer_availability(vorn::Context<Workspace>& cx)
{
    panels_->transfers->update(cx, [](transfers::Transfers& transfers, vorn::Context<transfers::Transfers>& cx) { transfers.read(cx); });
}

bool Workspace::transfer_notice_shown(vorn::App& app) const
{
    return app.read_entity(*panels_->transfers).notice;
}

std::optional<vorn::AnyElement> Workspace::render_transfer_unavailable(vorn::Window&, vorn::Context<Workspace>& cx)
{
    auto const& transfers = cx.read_entity(*panels_->transfers);
    if (!transfers.notice) {
        return std::nullopt;
    }
    // The handlers hold a weak reference, so a drawn notice doesn't keep the workspace alive. If
    // the workspace has gone by the time one runs, it just logs.
    auto self = cx.weak_entity();
    auto close = [self](bool read_again, vorn::Window& window, vorn::App& app) {
        auto alive = self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
            workspace.close_transfer_notice(read_again, window, cx);
        });
        if (!alive) {
            util::log::debug(transfers_log, "the workspace closed with its transfer notice");
        }
    };
    // The two handlers differ only in the flag: "Try again" passes true and reads the availability
    // once more, dismissing passes false and asks the service nothing.
    return commands::transfers::transfer_unavailable(
        transfers.reading(), transfers.notice_focus,
        [close](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { close(true, window, app); },
        [close](vorn::Window& window, vorn::App& app) { close(false, window, app); }, cx);
}

}  // namespace workspace
