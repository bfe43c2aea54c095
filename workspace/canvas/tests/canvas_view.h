#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "workspace/canvas/canvas.h"
#include "workspace/canvas/cards.h"
#include "workspace/canvas/chat.h"
#include "workspace/canvas/controls.h"
#include "workspace/canvas/editing.h"
#include "workspace/canvas/history.h"
#include "workspace/canvas/kept_cards.h"
#include "workspace/canvas/kept_grid.h"
#include "workspace/canvas/kept_lines.h"
#include "workspace/canvas/links.h"
#include "workspace/canvas/rail.h"
#include "workspace/canvas/saves.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/typed_saves.h"
#include "workspace/canvas/vael_cards.h"
#include "workspace/canvas/viewport.h"
#include "connection/connection.h"

namespace workspace::canvas {

// What the canvas keeps, for the tests and benchmarks that set up or check a state no operation
// reaches or shows (a gesture in the middle, a save that failed, the camera's exact place).
struct CanvasTestView {
    template <typename T, bool Const>
    using Ref = std::conditional_t<Const, T const&, T&>;

    // The canvas's parts, by name.
    template <bool Const>
    struct Parts {
        Ref<Links, Const> links;
        Ref<Cards, Const> cards;
        Ref<Viewport, Const> viewport;
        Ref<Stage, Const> stage;
        Ref<selection::Selection, Const> selection;
        Ref<Saves, Const> saves;
        Ref<history::History, Const> history;
        Ref<editing::TypedSaves, Const> typed_saves;
        Ref<std::unique_ptr<editing::Editing>, Const> editing;
        Ref<controls::Legend, Const> legend;
        Ref<action_rail::ActionRail, Const> rail;
        Ref<vael_cards::VaelCards, Const> vael_cards;
        Ref<std::map<api::canvas::CardId, std::string>, Const> written_in;
    };

    template <typename C>
    static auto parts(C& canvas)
    {
        return Parts<std::is_const_v<C>>{*canvas.links_,       *canvas.cards_,   *canvas.viewport_, *canvas.stage_, *canvas.selection_,
                                         *canvas.saves_,       *canvas.history_, *canvas.typed_saves_, canvas.editing_,
                                         *canvas.legend_,      *canvas.rail_,    *canvas.vael_cards_, canvas.written_in_};
    }
    static Parts<false> of(Canvas& canvas) { return parts(canvas); }
    static Parts<true> of(Canvas const& canvas) { return parts(canvas); }

    // The camera the service holds, as the canvas last knew it.
    static std::optional<camera::Camera> saved_viewport(Canvas const& canvas) { return canvas.viewport_->saved_; }
    // The gesture under way, to set one up in its middle.
    static std::optional<gesture::Gesture>& gesture(Canvas& canvas) { return canvas.stage_->gesture_; }
    // The cards the stage painted in the frame last drawn, in drawing order.
    static std::vector<painted::Placed> const& painted(Canvas const& canvas) { return canvas.stage_->painted_; }
    static painted::KeptCards& kept_cards(Canvas const& canvas) { return *canvas.stage_->kept_cards_; }
    static relations::KeptLines& kept_lines(Canvas const& canvas) { return *canvas.stage_->kept_lines_; }
    static KeptGrid& kept_grid(Canvas const& canvas) { return *canvas.stage_->kept_grid_; }
    // Drops what the stage keeps of its cards and grid, so that the next frame paints them afresh.
    static void drop_kept(Canvas& canvas)
    {
        canvas.stage_->kept_cards_.reset();
        canvas.stage_->kept_grid_.reset();
    }
    // The number of new cards being made.
    static std::size_t making(Canvas const& canvas) { return canvas.saves_->making_.size(); }
    // Gives the canvas another connection, one whose session ended, say.
    static void replace_connection(Canvas& canvas, connection::Connection connection)
    {
        *canvas.links_->connection_ = std::move(connection);
    }
};

}  // namespace workspace::canvas
