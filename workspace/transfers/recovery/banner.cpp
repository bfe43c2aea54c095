// The banner of the latest transfer under way.

#include "workspace/transfers/recovery/banner.h"

#include <algorithm>

#include <fmt/format.h>

#include "theme/theme.h"
#include "ui/button.h"
#include "ui/heading.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/transfers/transfers.h"
#include "workspace/parts/parts.h"

namespace workspace::transfers::recovery::banner {

namespace {

using api::document_transfers::operations::TransferKind;
using util::SharedString;
using vorn::px;
using vorn::rems;

// Opens the dialog of `operation` again, in the project the writer is in.
void reopen(TransferOperation const& operation, vorn::WeakEntity<Workspace> const& workspace, vorn::Window& window, vorn::App& app)
{
    // An export is opened only within a project, so without a current one the click does nothing.
    // An import opens either way and is handed an empty project when there is none.
    auto alive = workspace.update(app, [&](Workspace& w, vorn::Context<Workspace>& cx) {
        auto const* project = w.history().current.project();
        // Copies the id out of the history before a dialog is opened, so the later calls do not
        // depend on a pointer into state they might change.
        std::optional<std::string> current = project ? std::optional(*project) : std::nullopt;
        if (operation.kind == TransferKind::Export) {
            if (current) {
                w.open_export(*current, operation.id, window, cx);
            }
        } else {
            w.open_import(current, operation.id, window, cx);
        }
    });
    if (!alive) {
        util::log::debug(target, "the workspace closed before a transfer was resumed");
    }
}

}  // namespace

// Any change in `Transfers` redraws the banner, which holds no copy of the operation and looks it
// up again in each render. The subscription is a member, so it lasts as long as the banner.
TransferBanner::TransferBanner(vorn::Entity<Transfers> transfers, vorn::WeakEntity<Workspace> workspace, bool inline_strip,
                               vorn::Context<TransferBanner>& cx)
    : transfers_(std::move(transfers)), workspace_(std::move(workspace)), inline_(inline_strip), open_focus_(cx.focus_handle())
{
    open_focus_.set_tab_stop(true);
    observing_ = cx.observe(transfers_, [](TransferBanner&, vorn::Entity<Transfers> const&, vorn::Context<TransferBanner>& cx) { cx.notify(); });
}

// Leaves 32 pixels of the window free until the card reaches its full width. A window of 380 gives
// 348; from 392 upwards it stays at 360.
float TransferBanner::floating_width(float window_width) { return std::min(window_width - 32.0f, 360.0f); }

// Looks up the operation first and builds nothing else when there is none. The inline and floating
// forms share the same content and differ only in the frame added at the end.
vorn::AnyElement TransferBanner::render(vorn::Window& window, vorn::Context<TransferBanner>& cx)
{
    Transfers const& transfers = cx.read_entity(transfers_);
    // The pointer leads into the lists held by `Transfers`, so it is used only during this call;
    // the handlers below take copies.
    TransferOperation const* operation = transfers.dialog_open ? nullptr : shown(transfers.recovery(), transfers.saved_exports());
    if (operation == nullptr) {
        // Takes no room where it is drawn.
        return vorn::into_any_element(vorn::div().absolute());
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const& palette = theme.palette();

    SharedString const said(sentence(*operation));
    std::optional<SharedString> const file = file_name(*operation);
    ui::button::Button open("transfer-banner-open", SharedString::from_static("Open"));
    open.size = ui::ControlSize::Small;
    // The handle belongs to the banner and not to this button, which is built anew for every
    // frame.
    open.focus = open_focus_;
    // Tab reaches the banner's buttons, not its words: Open says what it opens.
    open.description = file ? SharedString(fmt::format("{}: {}", said.view(), file->view())) : said;
    // Holds a copy of the whole operation: by the time of the click the lists may have been
    // replaced. What opens is therefore the operation that was shown, even if a newer one has
    // arrived since.
    open.on_click = [held = *operation, workspace = workspace_](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        reopen(held, workspace, window, app);
    };
    ui::icon_button::IconButton dismiss("transfer-banner-dismiss", SharedString::from_static("Dismiss document transfer banner"),
                                        ui::icon::IconName::Close);
    dismiss.dark = theme.is_dark;
    // Only the id is needed. `shown` compares the dismissed id with that of the latest operation,
    // so the banner stays hidden until another one becomes the latest.
    dismiss.on_click = [transfers = transfers_, id = operation->id](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) {
        transfers.update(app, [&](Transfers& t, vorn::Context<Transfers>& cx) { t.dismiss(id, cx); });
    };

    vorn::Div banner = ui::type_style(vorn::div()
                                          .id("transfer-banner")
                                          .role(vorn::A11yRole::Group)
                                          .aria_label(SharedString::from_static("Document transfer status"))
                                          .flex()
                                          .items_center()
                                          .gap(rems(0.5f))
                                          .p_y(rems(0.5f))
                                          .pl(rems(0.75f))
                                          .pr(rems(0.5f))
                                          .rounded(rems(0.75f))
                                          .bg(palette.surface_raised)
                                          .text_color(palette.text),
                                      theme::type_scale::small, theme)
                           // Spoken as it shows and as it changes, with the file's name.
                           .child(ui::status(vorn::div().id("transfer-banner-status"), said)
                                      .aria([&](vorn::AriaProperties& aria) { aria.description = file; })
                                      .flex_1()
                                      .min_w(px(0))
                                      .child(said))
                           .child(std::move(open).render(window, cx))
                           .child(std::move(dismiss).render(window, cx));
    // The strip stays in the sidebar's flow and gets a border. The floating card is positioned
    // absolutely and has a shadow instead.
    if (inline_) {
        return vorn::into_any_element(std::move(banner).border(px(1)).border_color(palette.border));
    }
    // Computed from the viewport in each render, so the card follows a resized window.
    float const width = floating_width(window.viewport_size().width.value);
    return vorn::into_any_element(std::move(banner)
                                      .absolute()
                                      .right(rems(1.25f))
                                      .bottom(rems(1.25f))
                                      .w(px(width))
                                      .shadow(palette.shadow_popover));
}

// Makes two separate entities over the same `Transfers`. Each has its own focus handle, so focus
// returns to the banner it came from. `workspace` is copied and not moved, as `make` runs twice.
TransferBanners TransferBanners::create(vorn::Entity<Transfers> const& transfers, vorn::WeakEntity<Workspace> workspace, vorn::App& app)
{
    auto make = [&](bool inline_strip) {
        return app.new_entity<TransferBanner>([&](vorn::Context<TransferBanner>& cx) {
            return TransferBanner(transfers, workspace, inline_strip, cx);
        });
    };
    auto floating = make(false);
    return TransferBanners{std::move(floating), make(true)};
}

}  // namespace workspace::transfers::recovery::banner
