#pragma once

#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "workspace/canvas/camera.h"

// The one pointer gesture under way on the stage: moving the selected cards, panning the view, or
// selecting with a rectangle. It lives from a press to the release.
namespace workspace::canvas::gesture {

// Pixels the pointer must leave the press point by, along one axis, before a move or a rectangle starts.
inline constexpr double DRAG_THRESHOLD = 3;

struct Start {
    api::canvas::CardId id;
    double x = 0;
    double y = 0;
};

struct Move {
    bool moved = false;
    // World displacement from the press to the pointer, once moved.
    camera::Point offset;
    api::canvas::CardId card;
    // The selected cards' positions at the press, in selection order.
    std::vector<Start> starts;
    camera::Point press;
    camera::Point press_world;
    bool on_body = false;
    bool shift = false;

    // Where a card of `starts` is drawn while the move is under way, whole world units.
    std::optional<camera::Point> dragged(api::canvas::CardId const& id) const;
};

struct Pan {
    camera::Point press;
    camera::Camera from;
};

struct Marquee {
    std::vector<api::canvas::CardId> base;
    camera::Point press;
    camera::Point press_world;
    bool started = false;
    camera::Point current;
};

using Gesture = std::variant<Move, Pan, Marquee>;

// Whether `p` is past the drag threshold from `press`.
bool past_threshold(camera::Point press, camera::Point p);

}  // namespace workspace::canvas::gesture
