#pragma once

// The element through which the editor takes its place in a window. Each frame its prepaint
// answers the pending scroll requests, places the visible blocks into a `Frame` and works out every
// rectangle to draw; its paint draws them in a fixed order of layers and listens to the pointer.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include <boost/container/small_vector.hpp>

#include "editor/drawn_annotation.h"
#include "editor/editor.h"
#include "editor/frame.h"
#include "vorn/element/element.h"
#include "vorn/input/hitbox.h"

namespace editor::element {

using Rects8 = boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8>;
using Rects4 = boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 4>;
using Rects2 = boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 2>;

// The thumb's colour is at full strength: it is painted under its fade's opacity.
struct Scrollbar {
    vorn::Hitbox hitbox;
    vorn::Bounds<vorn::Pixels> thumb;
    vorn::Hsla color;
    float opacity = 1.0f;
};

// What one frame's prepaint hands its paint, in window pixels.
struct Prepainted {
    annotation::DrawnAnnotations annotations;
    Rects8 proposal;
    std::optional<vorn::Point<vorn::Pixels>> proposal_end;
    vorn::Hitbox hitbox;
    std::optional<Scrollbar> scrollbar;
    std::shared_ptr<frame::Frame const> frame;
    std::shared_ptr<kept_text::KeptText> kept_text;
    Rects4 quote_bars;
    Rects8 selection;
    vorn::Hsla selection_color;
    Rects8 passage;
    Rects8 companion_mark;
    bool companion_highlight = false;
    Rects2 emphasis;
    vorn::Hsla proposal_color;
    Rects8 matches;
    Rects8 current_match;
    std::optional<vorn::AnyElement> header;
    std::optional<vorn::AnyElement> corner;
    std::optional<std::pair<vorn::Bounds<vorn::Pixels>, vorn::Hsla>> caret;
    std::optional<vorn::Bounds<vorn::Pixels>> drop_caret;
};

// What floats above the page in one frame (built by prepaint).
struct Overlays;

class EditorElement {
public:
    struct LayoutState {};
    using PaintState = Prepainted;

    explicit EditorElement(vorn::Entity<Editor> editor) : editor_(std::move(editor)) {}

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window,
                                                          vorn::App& app);
    Prepainted prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                        vorn::Window& window, vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, Prepainted& prepainted,
               vorn::Window& window, vorn::App& app);

private:
    // Builds, measures and places what floats above the page as deferred draws.
    void place_overlays(Overlays& overlays, vorn::Bounds<vorn::Pixels> bounds, frame::Column const& column,
                        vorn::Window& window, vorn::App& app, bool& wants_frame);
    // Registers the press, move, release and wheel listeners for this frame.
    void listen_to_pointer(Prepainted const& prepainted, vorn::Window& window);

    vorn::Entity<Editor> editor_;
};

// Appends the rectangles that cover the range from..to in every placed block it touches; a range
// that runs on past a block is drawn to its row's end.
void range_bounds(std::span<frame::PlacedBlock const> placed, blocks::Blocks const& blocks, document::Position from,
                  document::Position to, Rects8& out);

// Paints a list marker or the placeholder line with its origin at (x, y).
void paint_line(vorn::ShapedLine const& line, frame::PlacedBlock const& block, float x, float y, vorn::Window& window);

// A dash of an underline: its offset from the span's start and its length.
struct Dash {
    float offset = 0.0f;
    float length = 0.0f;
    friend bool operator==(Dash, Dash) = default;
};
using Dashes = boost::container::small_vector<Dash, 8>;

// The dashes of a misspelling underline along a span `width` wide: two-pixel dashes and gaps,
// with short spans still marked.
Dashes misspelling_dashes(float width);
// The x offsets of the 2-pixel dots under an annotation box `width` wide, every 4 pixels.
boost::container::small_vector<float, 8> annotation_dots(float width);
// The nearest whole device pixel, halves toward zero, so that underlines sit on one pixel row.
float snap_to_device(float logical, float scale_factor);

}  // namespace editor::element
