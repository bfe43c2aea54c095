#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "api/canvas.h"
#include "vorn/base/focus.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/gesture.h"
#include "workspace/canvas/placed.h"

namespace workspace::canvas {
class KeptGrid;
struct CanvasTestView;
}  // namespace workspace::canvas
namespace workspace::canvas::painted {
class KeptCards;
}
namespace workspace::canvas::relations {
class KeptLines;
class LineEnds;
}  // namespace workspace::canvas::relations

namespace workspace::canvas {

// The focus handle of each loaded card, a tab stop each, kept while the card is: found by id, or
// by the card's place among the cards last followed.
class CardFocus {
public:
    // Keeps a handle for each of `cards`, made by `make` for a card new since the last call, and
    // lets go of the handles of the cards gone. While the cards are the same ones in the same
    // order it only compares their ids: each frame follows a thousand.
    void follow(std::vector<api::canvas::Card> const& cards, std::function<vorn::FocusHandle()> const& make);
    vorn::FocusHandle const* at(std::size_t slot) const { return slot < slots_.size() ? slots_[slot] : nullptr; }
    vorn::FocusHandle const* find(api::canvas::CardId const& id) const;
    std::size_t size() const { return by_id_.size(); }
    bool any_of(std::function<bool(vorn::FocusHandle const&)> const& f) const;

private:
    std::map<api::canvas::CardId, vorn::FocusHandle> by_id_;
    // The ids followed last, in their order, and their handles in the same order.
    std::vector<api::canvas::CardId> ids_;
    std::vector<vorn::FocusHandle const*> slots_;
};

// The stage between its frames: the one pointer gesture under way on it and whether Space holds
// the hand, the cards it painted itself in the frame last drawn (for its presses), what it keeps
// of its cards, lines and grid for the frames that only move them, and the cards' focus handles.
class Stage {
public:
    Stage();
    Stage(Stage&&) noexcept;
    Stage& operator=(Stage&&) noexcept;
    ~Stage();

    // ---- the gesture, from a press to its release ----
    void start(gesture::Gesture gesture) { gesture_ = std::move(gesture); }
    // Ends the gesture under way and gives it back; none when there was none.
    std::optional<gesture::Gesture> release() { return std::exchange(gesture_, std::nullopt); }
    [[nodiscard]] bool gesturing() const { return gesture_.has_value(); }
    [[nodiscard]] gesture::Move const* move() const;
    [[nodiscard]] gesture::Marquee const* marquee() const;
    [[nodiscard]] bool panning() const;
    // The camera a pan under way gives with the pointer at `p`; none without a pan.
    [[nodiscard]] std::optional<camera::Camera> pan_to(camera::Point p) const;
    // Stretches a selecting rectangle to `p` once the pointer left the press by the drag
    // threshold; the world rectangle it then covers, none without a rectangle or before.
    [[nodiscard]] std::optional<camera::Area> stretch(camera::Point p, camera::Camera const& camera);
    // Moves the cards of a move under way with the pointer once it left the press by the drag
    // threshold; whether they moved.
    [[nodiscard]] bool drag(camera::Point p, camera::Camera const& camera);
    // Space pressed or let go; whether that changed what it was.
    bool hold_space(bool held) { return std::exchange(space_held_, held) != held; }
    [[nodiscard]] bool space_held() const { return space_held_; }

    // ---- the cards painted by the stage, in drawing order, for the frame being drawn ----
    void begin_painting() { painted_.clear(); }
    void painted(painted::Placed placed) { painted_.push_back(std::move(placed)); }
    [[nodiscard]] std::optional<painted::Found> hit(camera::Point at) const { return painted::hit(painted_, at); }
    [[nodiscard]] painted::Placed const& painted_at(std::size_t index) const { return painted_[index]; }

    // ---- what the frames keep, made when a frame first asks ----
    [[nodiscard]] std::shared_ptr<painted::KeptCards> const& kept_cards();
    [[nodiscard]] std::shared_ptr<KeptGrid> const& kept_grid();
    [[nodiscard]] std::shared_ptr<relations::KeptLines> const& kept_lines();
    // Const, for the relation layer: the line ends keep their own cache behind the pointer.
    [[nodiscard]] relations::LineEnds& line_ends() const { return *line_ends_; }

    // ---- the cards' focus handles ----
    void follow_focus(std::vector<api::canvas::Card> const& cards, std::function<vorn::FocusHandle()> const& make)
    {
        focus_.follow(cards, make);
    }
    [[nodiscard]] CardFocus const& focus() const { return focus_; }

private:
    friend struct ::workspace::canvas::CanvasTestView;

    std::optional<gesture::Gesture> gesture_;
    bool space_held_ = false;
    std::vector<painted::Placed> painted_;
    std::shared_ptr<painted::KeptCards> kept_cards_;
    std::shared_ptr<KeptGrid> kept_grid_;
    std::shared_ptr<relations::KeptLines> kept_lines_;
    // The cards at the relations' ends, for the frames whose cards and relations stayed as they were.
    std::shared_ptr<relations::LineEnds> line_ends_;
    CardFocus focus_;
};

}  // namespace workspace::canvas
