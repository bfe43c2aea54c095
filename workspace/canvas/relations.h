#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/canvas.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/card_index.h"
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

// What a canvas keeps of its relations' ends from frame to frame: the two cards of each relation,
// found through an index of the first card of each id. A pan, a wheel step or a drag changes no
// card or relation, so such a frame looks up no id; only the few moved and selected cards are
// found again.
class LineEnds {
public:
    // One line per relation whose two cards are loaded, in the relations' order; an end is the
    // first card of its id. The ends are found again when `revision`, the canvas's count of
    // changes to its cards and relations, or either list is another than they were found for.
    std::vector<Line> lines(Scene const& scene, std::uint64_t revision);

private:
    void find(Scene const& scene, std::uint64_t revision);

    // What the ends were found for.
    std::optional<std::uint64_t> revision_;
    std::span<api::canvas::Card const> cards_;
    std::span<api::canvas::Relation const> relations_;
    std::optional<CardIndex> index_;
    // Each relation's source and target; null where it is not loaded.
    std::vector<std::pair<api::canvas::Card const*, api::canvas::Card const*>> ends_;
};

// The arrowhead of a directed line: its tip, then its two base corners, in stage pixels.
struct Arrowhead {
    StagePoint tip;
    StagePoint left;
    StagePoint right;
};
Arrowhead arrowhead(Line const& line, float zoom);
float stroke_width(Line const& line);

}  // namespace workspace::canvas::relations
