#pragma once

#include <optional>
#include <utility>

#include "api/canvas.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/canvas/action_rail.h"

namespace ui::text_field {
class TextField;
}  // namespace ui::text_field

namespace workspace::canvas::action_rail {

// The rail's state, the canvas's `rail`: the open panel and what the one-card connect panel holds.
class ActionRail {
public:
    // `panel_focus` is tracked by the open panel's element, so that the canvas's undo and delete
    // keep working there; `connect_query` is labelled "Search canvas cards", and the canvas hears
    // its events.
    ActionRail(vorn::FocusHandle panel_focus, vorn::Entity<ui::text_field::TextField> connect_query)
        : panel_focus_(std::move(panel_focus)), connect_query_(std::move(connect_query))
    {
    }

    [[nodiscard]] std::optional<RailPanel> open_panel() const { return open_panel_; }
    void open(RailPanel panel) { open_panel_ = panel; }
    void close() { open_panel_.reset(); }

    // The one-card connect panel opens afresh: no target picked, the first kind, an empty query.
    void start_connecting(vorn::App& app);
    // The card picked as target in the connect panel, and the kind of relation chosen there.
    [[nodiscard]] std::optional<api::canvas::CardId> const& connect_to() const { return connect_to_; }
    void pick(api::canvas::CardId target) { connect_to_ = std::move(target); }
    [[nodiscard]] api::canvas::RelationKind connect_kind() const { return connect_kind_; }
    void choose(api::canvas::RelationKind kind) { connect_kind_ = kind; }

    [[nodiscard]] vorn::FocusHandle const& panel_focus() const { return panel_focus_; }
    [[nodiscard]] vorn::Entity<ui::text_field::TextField> const& connect_query() const { return connect_query_; }
    // The connect panel's list of cards, which builds only the rows in view.
    [[nodiscard]] vorn::ScrollHandle const& connect_scroll() const { return connect_scroll_; }

private:
    vorn::FocusHandle panel_focus_;
    vorn::Entity<ui::text_field::TextField> connect_query_;
    std::optional<RailPanel> open_panel_;
    std::optional<api::canvas::CardId> connect_to_;
    api::canvas::RelationKind connect_kind_ = api::canvas::RelationKind::BelongsTo;
    vorn::ScrollHandle connect_scroll_;
};

}  // namespace workspace::canvas::action_rail
