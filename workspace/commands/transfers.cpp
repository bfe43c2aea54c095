#include "util/log.h"
#include "workspace/commands/transfer_guard.h"
#include "workspace/connection/on_main.h"
#include "workspace/workspace.h"

// The workspace's side of imports and exports: the guard that lets a transfer dialog open only
// while the service offers transfers, and the notice shown when it does not.
namespace workspace {

namespace {

constexpr std::string_view target = "workspace::transfers";

}  // namespace

void Workspace::guard_transfer(commands::transfers::TransferRequest request, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using namespace commands::transfers;
    std::optional<Capabilities> capabilities;
    if (transfers_.available) {
        capabilities = Capabilities{*transfers_.available, 0, 0};
    }
    auto const guarded = commands::transfers::guard_transfer(std::move(request), capabilities);
    if (std::holds_alternative<ShowUnavailable>(guarded)) {
        transfer_notice_ = cx.focus_handle();
        if (auto* input = window.input()) {
            input->focus(*transfer_notice_, cx);
        }
        cx.notify();
        return;
    }
    // The import and export dialogs themselves are not part of this build.
    util::log::info(target, "document transfers are available, but this build has no transfer dialog to open");
}

void Workspace::close_transfer_notice(bool read_again, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    transfer_notice_.reset();
    if (read_again) {
        read_transfer_availability(cx);
    }
    focus_self(window, cx);
    cx.notify();
}

void Workspace::read_transfer_availability(vorn::Context<Workspace>& cx)
{
    transfers_.reading = true;
    auto answer = connection::run(cx, connection_, [](api::Client const& client, std::string const& token) {
        return client.document_transfer_capabilities(token);
    });
    transfers_read_ = cx.spawn([answer = std::move(answer)](vorn::WeakEntity<Workspace> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto read = co_await std::move(answer);
        if (!read) {
            util::log::warn(target, "document transfers could not be checked: {}", read.error().display());
        }
        auto const available = menus::availability_of(read);
        auto alive = self.update(cx, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
            workspace.transfers_ = {available, cx->background_executor().now(), false};
            cx.notify();
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while document transfers were checked");
        }
    });
}

std::optional<vorn::AnyElement> Workspace::render_transfer_unavailable(vorn::Window&, vorn::Context<Workspace>& cx)
{
    if (!transfer_notice_) {
        return std::nullopt;
    }
    auto self = cx.weak_entity();
    auto close = [self](bool read_again, vorn::Window& window, vorn::App& app) {
        auto alive = self.update(app, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
            workspace.close_transfer_notice(read_again, window, cx);
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed with its transfer notice");
        }
    };
    return commands::transfers::transfer_unavailable(
        transfers_.reading, *transfer_notice_,
        [close](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) { close(true, window, app); },
        [close](vorn::Window& window, vorn::App& app) { close(false, window, app); }, cx);
}

}  // namespace workspace
