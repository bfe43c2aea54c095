#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/canvas.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/gesture.h"
#include "workspace/canvas/selection.h"

// The relation lines of one frame: from the centre of each relation's source card to its target's,
// in stage pixels, highlighted with a label where a selected card is an end.
namespace workspace::canvas::relations {

struct StagePoint {
    float x = 0;
    float y = 0;
    friend bool operator==(StagePoint const&, StagePoint const&) = default;
};

struct Line {
    std::optional<std::string> label;
    StagePoint label_at;
    StagePoint from;
    StagePoint to;
    bool directed = false;
    bool highlighted = false;
};

// The label a highlighted line of `kind` shows when its relation has none of its own.
std::string_view default_label(api::canvas::RelationKind kind);

// What the lines of a frame are drawn from.
struct Scene {
    std::span<api::canvas::Card const> cards;
    std::span<api::canvas::Relation const> relations;
    camera::Camera camera;
    selection::Selection const* selection = nullptr;
    gesture::Move const* move = nullptr;
};

// One line per relation whose two cards are loaded, in the relations' order. An end is the first
// card of its id, found through an index made once for the frame.
std::vector<Line> lines(Scene const& scene);

// The arrowhead of a directed line: its tip, then its two base corners, in stage pixels.
struct Arrowhead {
    StagePoint tip;
    StagePoint left;
    StagePoint right;
};
Arrowhead arrowhead(Line const& line, float zoom);
float stroke_width(Line const& line);

}  // namespace workspace::canvas::relations
