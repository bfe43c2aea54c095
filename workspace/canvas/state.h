/*
 * Holds what one canvas keeps between its operations: the service connection and local store it
 * works through, the cards with their view and selection, the history, the saves and new cards
 * under way, and the pieces of its interface. The constructor moves in the six parts that must
 * come from outside; the rest start empty or at their defaults. Members are built in the order
 * they stand here and destroyed in reverse, so the subscriptions go first.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/canvas.h"
#include "api/ids.h"
#include "ui/anchors.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/cards.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/history.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/vael_cards.h"
#include "workspace/canvas/viewport.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"

// The canvas's state, for the files that define its members; every other file includes canvas.h
// alone and goes through the canvas's operations.
namespace workspace::canvas {

struct Canvas::State {
    State(api::projects::ProjectId project_id, connection::Connection connection, local::LocalStore store,
          vorn::FocusHandle focus, action_rail::ActionRail rail, vorn::Entity<chat::CanvasChat> chat)
        : project_id(std::move(project_id)),
          connection(std::move(connection)),
          store(std::move(store)),
          focus(std::move(focus)),
          rail(std::move(rail)),
          chat(std::move(chat))
    {
    }

    api::projects::ProjectId project_id;
    connection::Connection connection;
    local::LocalStore store;
    Cards cards;
    Viewport viewport;
    Stage stage;
    selection::Selection selection;

    history::History history;
    std::map<std::uint64_t, vorn::Task<void>> save_tasks;
    std::uint64_t next_task = 0;
    bool save_failed = false;

    // Pairs each card being made with the area reserved for it, so a second card added before the
    // service answers is placed clear of the first.
    std::map<std::uint64_t, std::pair<camera::Area, vorn::Task<void>>> adding;

    std::optional<editing::Editing> editing;
    // Keyed by card and field together, so the title and the body of one card have separate saves,
    // while one field has at most one entry.
    std::map<std::pair<api::canvas::CardId, editing::Field>, editing::TypedSave> typed_saves;

    vorn::FocusHandle focus;
    ui::menu_slot::MenuSlot<plot_act::ActMenu> act_menu;
    controls::Legend legend;
    action_rail::ActionRail rail;
    vorn::Entity<chat::CanvasChat> chat;
    vael_cards::VaelCards vael_cards;
    // The body shown so far of each card being written in.
    std::map<api::canvas::CardId, std::string> written_in;
    ui::anchors::Anchors anchors;
    bool sidebar_open = false;
    std::vector<vorn::Subscription> subscriptions;
};

}  // namespace workspace::canvas
