#pragma once

#include <optional>

#include "api/canvas.h"
#include "ui/text_field/text_field.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/canvas/action_rail.h"

namespace workspace::canvas::action_rail {

// The rail's state, the canvas's `rail`: the open panel and what the one-card connect panel holds.
struct ActionRail {
    // The card picked as target in the connect panel.
    std::optional<api::canvas::CardId> connect_to;
    // The open panel's element tracks it, so the canvas's undo and delete keep working there.
    vorn::FocusHandle panel_focus;
    // Labelled "Search canvas cards"; the canvas hears its events.
    vorn::Entity<ui::text_field::TextField> connect_query;
    std::optional<RailPanel> open_panel;
    api::canvas::RelationKind connect_kind = api::canvas::RelationKind::BelongsTo;
    // The connect panel's list of cards, which builds only the rows in view.
    vorn::ScrollHandle connect_scroll;
};

}  // namespace workspace::canvas::action_rail
