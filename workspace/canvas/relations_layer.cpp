// The relation layer under the cards: every line painted in one pass, and the labels of the
// highlighted lines above them.

#include "theme/theme.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/scene/path_builder.h"
#include "vorn/window/window.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/cards.h"
#include "workspace/canvas/colours.h"
#include "workspace/canvas/kept_lines.h"
#include "workspace/canvas/loaded.h"
#include "workspace/canvas/relations.h"
#include "workspace/canvas/selection.h"
#include "workspace/canvas/stage.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas {

using vorn::px;

namespace {


// Line ends are measured from the stage's corner, while painting wants them from the same origin
// as the element's bounds, so that origin is added.
vorn::Point<vorn::Pixels> at(vorn::Point<vorn::Pixels> origin, relations::StagePoint p)
{
    return {origin.x + px(p.x), origin.y + px(p.y)};
}

}  // namespace

vorn::AnyElement Canvas::render_relations(vorn::Window& window, vorn::Context<Canvas>& cx) const
{
    std::vector<relations::Line> drawn;
    // Until cards are loaded there are no lines, and the layer is built all the same with nothing
    // to draw.
    if (auto const* shown = loaded()) {
        // Passing the move under way lets the lines follow dragged cards before their stored
        // positions change. The revision tells the line ends whether the cards they found last
        // still hold.
        drawn = stage_->line_ends().lines(
            {shown->cards, shown->relations, viewport_->camera(), selection_.get(), stage_->move()}, cards_->revision());
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    auto const c = colours::of(theme.palette());
    float const zoom = static_cast<float>(viewport_->camera().zoom);
    float const rem = window.rem_size().value;

    auto layer = vorn::div().absolute().inset(px(0));
    // Copied out before `drawn` is moved into the paint callback below; read after that, it would
    // have no lines to offer. Only highlighted lines carry a label, so these are few.
    std::vector<relations::Line> labelled;
    for (auto const& line : drawn) {
        if (line.label) {
            labelled.push_back(line);
        }
    }
    // The first callback has nothing to prepare, and its 0 is the int the second ignores. The
    // second captures by value all it needs from the canvas, including a share in the kept lines,
    // so it does not reach back into the canvas when it paints.
    layer = std::move(layer).child(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [drawn = std::move(drawn), colours = relations::LineColours{c.line, c.line_highlighted, c.arrowhead}, zoom,
                      camera = relations::StagePoint{static_cast<float>(viewport_->camera().x), static_cast<float>(viewport_->camera().y)},
                      kept = stage_->kept_lines()](vorn::Bounds<vorn::Pixels> bounds, int, vorn::Window& window, vorn::App&) {
                         // Paints one line with its head. Origin and target are parameters so that
                         // the kept lines can call it too, with an origin and target of their own
                         // choosing.
                         auto const fresh = [&](relations::Line const& each, vorn::Point<vorn::Pixels> origin, vorn::PaintPrimitives& target) {
                             auto path = vorn::PathBuilder::stroke(px(relations::stroke_width(each)));
                             path.move_to(at(origin, each.from)).line_to(at(origin, each.to));
                             // A path that cannot be built is skipped by itself; the head is still
                             // tried.
                             if (auto built = std::move(path).build()) {
                                 target.paint_path(std::move(*built), each.highlighted ? colours.highlighted : colours.line);
                             }
                             if (!each.directed) {
                                 return;
                             }
                             // Painted after its line, so that the head covers the line's end.
                             auto const head = relations::arrowhead(each, zoom);
                             auto fill = vorn::PathBuilder::fill();
                             fill.move_to(at(origin, head.tip)).line_to(at(origin, head.left)).line_to(at(origin, head.right)).close();
                             if (auto built = std::move(fill).build()) {
                                 target.paint_path(std::move(*built), colours.arrowhead);
                             }
                         };
                         // A recording replays no opacity: under a fade the lines are drawn afresh.
                         if (kept && window.element_opacity() == 1.0f) {
                             kept->paint(drawn, colours, zoom, camera, bounds, fresh, window);
                             return;
                         }
                         // One layer for every line and head, ordered once by the scene, in the
                         // order painted.
                         bool const layered = window.push_layer(bounds);
                         for (auto const& each : drawn) {
                             fresh(each, bounds.origin, window);
                         }
                         if (layered) {
                             window.pop_layer();
                         }
                     })
            .absolute()
            .inset(px(0)));
    // The label's font size: 0.75 rem, scaled by the zoom like the cards' distances. With a rem of
    // 16 and zoom 2 it is 24 pixels, and `g`, the padding, is 4.
    float const f = 0.75f * rem * zoom;
    float const g = 2 * zoom;
    for (auto const& each : labelled) {
        // The text's width is not known here, so a row 640 wide is centred on the spot and centres
        // the label within it. The top is raised by the padding and 0.78 of the line height, which
        // puts the spot low in the text. At font size 24 and padding 4, a spot at (500, 200) gives
        // left 180 and top about 171.
        layer = std::move(layer).child(
            vorn::div()
                .absolute()
                .left(px(each.label_at.x - 320))
                .top(px(each.label_at.y - 0.78f * (f * 1.3334f) - g))
                .w(px(640))
                .flex()
                .flex_row()
                .justify_center()
                .child(vorn::div()
                           .p(px(g))
                           .rounded(px(2 * g))
                           .bg(c.label_background)
                           .text_color(c.label_text)
                           .font(theme.font(theme::TypeStyle{0.75f, 500.0f, 1.3334f, 0.0f, theme::Face::Sans}))
                           .text_size(px(f))
                           .line_height(px(f * 1.3334f))
                           .whitespace_nowrap()
                           .child(util::SharedString(*each.label))));
    }
    return vorn::into_any_element(std::move(layer));
}

}  // namespace workspace::canvas
