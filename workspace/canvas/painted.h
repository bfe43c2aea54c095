#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/canvas.h"
#include "theme/theme.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/element/into_element.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/placed.h"

// Cards too small on screen to read, scroll or edit are painted by the stage itself: quads and
// text runs from one paint-only element, hit-tested by the stage, with a node each in the
// accessibility tree and a tab stop each. Built as a tree of elements apiece, a zoomed-out canvas
// of a thousand cards cost the framework's per-element work twenty times over a frame.
namespace workspace::canvas::painted {

// Below this zoom the stage paints the cards (a card title is then under 7 pixels at a 16-pixel
// rem); from it on, every card is an element of its own. A card being edited, holding the focus
// or showing its act menu is always an element: those need the element's own input handling.
inline constexpr double element_zoom = 0.5;

// `label_width` is the act badge label's width in pixels, for plot cards (0 when it is not drawn).
Parts parts_of(camera::Point origin, camera::Extent size, camera::Camera const& camera, float rem, bool plot, double label_width);

// What painting one card needs, copied when the frame is built.
struct CardPaint {
    // The card's place among the canvas's cards, where what is kept of it from frame to frame lies.
    std::size_t slot = 0;
    Parts parts;
    vorn::Hsla card;
    vorn::Hsla panel;
    util::SharedString title;
    util::SharedString body;
    vorn::Hsla body_colour;
    std::optional<util::SharedString> act_label;
    bool ring = false;
    bool writing = false;
    // The canvas's own handle of the card, kept until the next frame is built: a copy costs three
    // look-ups in the focus map, for each of a thousand cards a frame.
    vorn::FocusHandle const* focus = nullptr;
    // For the card's node in the accessibility tree.
    api::canvas::CardId id;
    util::SharedString label;
    bool selected = false;
};

// What every painted card shares in a frame.
struct Look {
    vorn::Font title_font;
    vorn::Font body_font;
    vorn::Font act_font;
    vorn::Hsla card_text;
    vorn::Hsla muted_text;
    vorn::Hsla act_strip;
    vorn::Hsla selection_ring;
    vorn::Hsla writing_ring;
    std::vector<vorn::BoxShadow> shadows;
    float rem = 16;
    double zoom = 1;
};

// The accessibility node id of a painted card, or of one of its parts.
std::uint64_t node_of(api::canvas::CardId const& id, std::string_view part = "card");

// The act badge label's width at this zoom, 0 when the label is too small to draw.
double label_width(util::SharedString const& label, Look const& look, vorn::Window& window);

class KeptCards;

// The paint-only layer under the card elements that paints `cards` in order over the stage, each
// from what `kept` keeps of it where that serves (afresh every frame without one).
vorn::AnyElement layer(std::vector<CardPaint> cards, Look look, std::shared_ptr<KeptCards> kept);

}  // namespace workspace::canvas::painted
