#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "ui/anchors.h"
#include "ui/cached_part.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "workspace/canvas/canvas.h"
#include "workspace/confirmation/confirmation.h"
#include "workspace/menus/owner.h"
#include "workspace/search/palette.h"
#include "workspace/sharing/sharing.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/feedback/feedback_dialog.h"
#include "workspace/shell/title_bar.h"
#include "workspace/side_panel/beside.h"
#include "workspace/side_panel/side_panel.h"
#include "workspace/transfers/export/export.h"
#include "workspace/transfers/import/import.h"
#include "workspace/transfers/recovery/banner.h"
#include "workspace/transfers/transfers.h"

namespace workspace::parts {

// What opens over and beside the places: the one popup at a time and the triggers it is placed
// by, the feedback dialog, the search palette, the question being asked, the entities of
// transfers, sharing and the side panel, and the kept canvas.
struct Panels {
    struct OpenFeedback {
        vorn::Entity<shell::feedback::FeedbackDialog> dialog;
        vorn::Subscription subscription;
    };

    // The open palette, with what had the focus when it opened.
    struct OpenSearch {
        vorn::Entity<search::palette::SearchPalette> palette;
        vorn::Subscription subscription;
        std::optional<vorn::FocusHandle> restore_focus;
    };

    ui::anchors::Anchors anchors;
    ui::menu_slot::MenuSlot<menus::MenuOwner> menu_slot;
    // The title bar's navigation and the account control, each in a view of its own: a key on the
    // page draws the workspace afresh, and these are copied.
    std::optional<vorn::Entity<ui::cached_part::Held<shell::title_bar::TitleBarControls>>> navigation_controls;
    std::optional<vorn::Entity<ui::cached_part::Held<shell::account_control::AccountControl>>> account_control;
    std::optional<OpenFeedback> feedback;
    std::optional<OpenSearch> search;
    // Made with the workspace, in `create`.
    std::optional<vorn::Entity<transfers::Transfers>> transfers;
    std::optional<transfers::recovery::banner::TransferBanners> transfer_banners;
    std::optional<vorn::Entity<sharing::Sharing>> sharing;
    std::optional<vorn::Entity<side_panel::beside::Beside>> beside;
    // What had the focus when the writer opened the side panel from the page's header: the panel
    // gives it back when it closes.
    std::optional<vorn::FocusHandle> side_panel_returns_to;
    std::optional<confirmation::Confirmation> confirmation;
    // The one import or export dialog open now, with the workspace's subscription to its events.
    struct TransferDialog {
        std::variant<vorn::Entity<transfers::import_::ImportDialog>, vorn::Entity<transfers::export_::ExportDialog>> dialog;
        vorn::Subscription subscription;
        // What had the focus when it opened (the menu's button), given it back when it closes.
        std::optional<vorn::FocusHandle> restore;
        // An export's saved file, told to the transfers; none for an import.
        vorn::Subscription saving{};
    };
    std::optional<TransferDialog> transfer_dialog;
    // What stands beside the open page, and the outline kept for its project while hidden.
    side_panel::SidePanel side_panel;
    std::optional<side_panel::ProjectOutline> outline;
    // The canvas of one project, kept while the writer visits pages and other places, with the
    // subscription to its events; dropped at the library.
    struct KeptCanvas {
        vorn::Entity<canvas::Canvas> canvas;
        vorn::Subscription events;
    };
    std::optional<KeptCanvas> canvas;
    // The typed text a canvas had not saved yet when it went, on its way to the service.
    std::map<std::uint64_t, vorn::Task<void>> typed_sends;
    std::uint64_t next_typed_send = 0;
};

}  // namespace workspace::parts
