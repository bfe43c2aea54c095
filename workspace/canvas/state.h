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
#include "workspace/canvas/chat.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/gesture.h"
#include "workspace/canvas/history.h"
#include "workspace/canvas/painted.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/vael_cards.h"
#include "workspace/connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/reading/reading.h"

// The canvas's state, for the files that define its members; every other file includes canvas.h
// alone and goes through the canvas's operations.
namespace workspace::canvas {

class KeptGrid;
namespace relations {
class KeptLines;
class LineEnds;
}  // namespace relations

struct Canvas::State {
    State(api::projects::ProjectId project_id, connection::Connection connection, local::LocalStore store,
          vorn::FocusHandle focus, action_rail::ActionRail rail, vorn::Entity<chat::CanvasChat> chat)
        : project_id(std::move(project_id)),
          connection(std::move(connection)),
          store(std::move(store)),
          reading(reading::Reading<Loaded>::not_read()),
          focus(std::move(focus)),
          rail(std::move(rail)),
          chat(std::move(chat))
    {
    }

    api::projects::ProjectId project_id;
    connection::Connection connection;
    local::LocalStore store;
    // NotRead is the canvas being read.
    reading::Reading<Loaded> reading;
    // Counts the changes to the loaded cards: each way to change them counts one (`loaded`), and
    // so does every read that puts other cards in.
    std::uint64_t cards_revision = 0;
    std::optional<vorn::Task<void>> read_task;
    // Whether `read_task` is a refresh; a read is never replaced by one.
    bool refreshing = false;

    camera::Camera camera;
    std::optional<camera::Camera> saved_viewport;
    std::optional<vorn::Task<void>> viewport_task;

    std::optional<gesture::Gesture> gesture;
    selection::Selection selection;
    bool space_held = false;

    history::History history;
    std::map<std::uint64_t, vorn::Task<void>> save_tasks;
    std::uint64_t next_task = 0;
    bool save_failed = false;

    std::map<std::uint64_t, std::pair<camera::Area, vorn::Task<void>>> adding;

    std::optional<editing::Editing> editing;
    std::map<std::pair<api::canvas::CardId, editing::Field>, editing::TypedSave> typed_saves;

    CardFocus card_focus;
    // The cards the stage painted in the frame being drawn, in drawing order, for its presses.
    std::vector<painted::Placed> painted_cards;
    // What the stage keeps of the cards it painted, for the frames that only move them.
    std::shared_ptr<painted::KeptCards> kept_cards;
    // What the relation layer keeps of its lines, for the frames that only move them.
    std::shared_ptr<relations::KeptLines> kept_lines;
    // The cards at the relations' ends, for the frames whose cards and relations stayed as they were.
    std::shared_ptr<relations::LineEnds> line_ends;
    // What the stage keeps of its dot grid, for the frames that leave the camera where it was.
    std::shared_ptr<KeptGrid> kept_grid;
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
