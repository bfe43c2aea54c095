// The read-only text that takes part in a region's selection, with its links.

#include "ui/selectable/text.h"

#include <algorithm>
#include <cmath>

#include "theme/theme.h"
#include "ui/roles.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::selectable::text {

namespace {

constexpr std::string_view target = "ui::selectable::text";

// The link under `point`, when the layout maps the point to a byte inside one.
std::optional<std::size_t> link_at(std::vector<vorn::TextRange> const& ranges, vorn::TextLayout const& layout,
                                   vorn::Point<vorn::Pixels> point)
{
    // A point that misses the text yields no link, whatever index comes back with it.
    vorn::IndexForPosition const found = layout.index_for_position(point);
    if (!found.hit) {
        return std::nullopt;
    }
    // Ranges are half-open: with [4, 9), byte 8 is on the link and byte 9 is already the text
    // after it. If two ranges overlap, the earlier one wins.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].start <= found.index && found.index < ranges[i].end) {
            return i;
        }
    }
    return std::nullopt;
}

// Without window input nothing counts as hovered, so callers need no check of their own.
bool hovered(vorn::HitboxId id, vorn::Window& window)
{
    vorn::WindowInput* input = window.input();
    return input != nullptr && input->is_hovered(id);
}

// The node id of link `index`, under the text's own id on the element id stack.
std::uint64_t link_node(std::size_t index, vorn::Window& window)
{
    // The hash depends on what is on the stack at the time of the call. expose_links in prepaint
    // and follow_links_by_request in paint must therefore run under the same element ids, or a
    // click request would not find its node. The pop restores the stack for whoever runs next.
    window.element_id_stack.push(vorn::ElementId::named_integer("link", index));
    std::uint64_t const id = window.element_id_stack.top_hash();
    window.element_id_stack.pop();
    return id;
}

// Gives assistive technology a link node per link, under the text's node: named by its words,
// placed at its first row, pressed by a click request, which `follow_links_by_request` answers
// as a click on the link would.
void expose_links(Links const& links, util::SharedString const& text, vorn::TextLayout const& layout, vorn::Window& window)
{
    wrapped_text::Layout const g = geometry(layout);
    vorn::Bounds<vorn::Pixels> const bounds = layout.bounds();
    double const scale = window.scale_factor();
    for (std::size_t i = 0; i < links.ranges.size(); ++i) {
        vorn::TextRange const range = links.ranges[i];
        std::vector<vorn::Bounds<vorn::Pixels>> const rows = wrapped_text::selection_rects(g, range.start, range.end, bounds.size.width);
        // A skipped link still uses up its index, so the links after it keep the node ids under
        // which their click requests are registered.
        if (rows.empty() || range.end > text.view().size()) {
            continue;
        }
        // A link that wraps is placed at its first row: the box around both rows would hold the
        // words between them, and a press at its middle could miss the link.
        vorn::Bounds<vorn::Pixels> const row = rows.front();
        vorn::A11yNode node;
        node.role = vorn::A11yRole::Link;
        node.label = util::SharedString(std::string(text.view().substr(range.start, range.end - range.start)));
        // Rows are relative to the text's origin, while the node wants left, top, right and bottom
        // in scaled window coordinates. With the text at x 100, a row at x 20 that is 50 wide and
        // a scale of 2, left is 240 and right is 340.
        float const left = bounds.origin.x.value + row.origin.x.value;
        float const top = bounds.origin.y.value + row.origin.y.value;
        node.bounds = {left * scale, top * scale, (left + row.size.width.value) * scale, (top + row.size.height.value) * scale};
        node.add_action(vorn::A11yAction::Click);
        std::uint64_t const id = link_node(i, window);
        // Only a node that was really pushed is popped; an unmatched pop would close the node
        // around it.
        if (window.a11y.builder().push(id, std::move(node))) {
            window.a11y.builder().pop();
        }
    }
}

void follow_links_by_request(Links const& links, vorn::Window& window)
{
    if (!links.on_click) {
        return;
    }
    for (std::size_t i = 0; i < links.ranges.size(); ++i) {
        // The listener owns a share of the callback and its own index, so it does not depend on
        // `links` staying alive.
        window.on_a11y_action(link_node(i, window), vorn::A11yAction::Click,
                              [on_click = links.on_click, i](std::optional<std::string> const&, vorn::Window& window, vorn::App& app) {
                                  (*on_click)(i, window, app);
                              });
    }
}

}  // namespace

std::vector<vorn::Bounds<vorn::Pixels>> highlight(Region const& region, std::size_t k)
{
    // An index past the registered texts is answered with no rectangles, so a caller may hold one
    // from a list that has since changed.
    if (k >= region.texts.size() || !region.selection) {
        return {};
    }
    // Spots compare by text first, then by offset, so a drag upwards from {2, 5} to {0, 3} gives s
    // = {0, 3} and e = {2, 5}. Both names refer to the spots inside `region`, which outlives the
    // call.
    auto const [s, e] = std::minmax(region.selection->anchor, region.selection->head);
    if (k > e.text || k < s.text || s == e) {
        return {};
    }
    vorn::TextLayout const& layout = region.texts[k];
    wrapped_text::Layout const g = geometry(layout);
    std::size_t const ls = k == s.text ? s.offset : 0;
    // A text the selection runs on from ends one past its length. For a selection from {0, 3} to
    // {2, 5} with a first text of 10 bytes, text 0 gets [3, 11), text 1 is covered whole and text
    // 2 gets [0, 5). The extra one also lets an empty text in the middle pass the check below, as
    // 0 < 1.
    std::size_t const le = k == e.text ? e.offset : text_length(g) + 1;
    // Reached when the selection ends at offset 0 of this text: it touches the text but covers
    // none of it.
    if (ls >= le) {
        return {};
    }
    vorn::Bounds<vorn::Pixels> const bounds = layout.bounds();
    std::vector<vorn::Bounds<vorn::Pixels>> rects = wrapped_text::selection_rects(g, ls, le, bounds.size.width);
    for (auto& rect : rects) {
        rect.origin.x = rect.origin.x + bounds.origin.x;
        rect.origin.y = rect.origin.y + bounds.origin.y;
    }
    return rects;
}

void follow_links(vorn::GlobalElementId const& id_path, Links const& links, vorn::TextLayout const& layout,
                  vorn::Hitbox const& hitbox, vorn::Window& window)
{
    vorn::WindowInput* input = window.input();
    if (input == nullptr) {
        return;
    }
    // One copy of the pointer is kept for the next frame and the other goes to this frame's
    // listeners. A press recorded by one frame's listener can thus be matched by a release that a
    // later frame's listener receives.
    auto const pointing = window.with_element_state<std::shared_ptr<Pointing>>(
        id_path, [](std::optional<std::shared_ptr<Pointing>> previous, vorn::Window&) {
            auto state = previous ? *previous : std::make_shared<Pointing>();
            return std::pair{state, state};
        });
    // The cursor is chosen anew at each paint from the current mouse position; inside a region
    // this request comes after paint's I-beam request for the same hitbox.
    if (hovered(hitbox.id, window) && link_at(links.ranges, layout, input->mouse_position())) {
        input->set_cursor_style(vorn::CursorStyle::PointingHand, hitbox.id);
    }
    vorn::HitboxId const id = hitbox.id;
    input->on_mouse_event<vorn::MouseDownEvent>([pointing, ranges = links.ranges, layout, id](
                                                    vorn::MouseDownEvent const& event, vorn::DispatchPhase phase,
                                                    vorn::Window& window, vorn::App&) {
        if (phase != vorn::DispatchPhase::Bubble || event.button != vorn::MouseButton::left() || !hovered(id, window)) {
            return;
        }
        // A press beside the links stores nullopt, which also clears any earlier press.
        pointing->pressed = link_at(ranges, layout, event.position);
        pointing->pressed_at = event.position;
    });
    input->on_mouse_event<vorn::MouseUpEvent>([pointing, ranges = links.ranges, layout, id, on_click = links.on_click](
                                                  vorn::MouseUpEvent const& event, vorn::DispatchPhase phase,
                                                  vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble || event.button != vorn::MouseButton::left()) {
            return;
        }
        // The press is taken out before the tests below, so a release that is too far away or
        // outside the text still ends it and cannot pair with a later release.
        std::optional<std::size_t> const pressed = std::exchange(pointing->pressed, std::nullopt);
        float const dx = event.position.x.value - pointing->pressed_at.x.value;
        float const dy = event.position.y.value - pointing->pressed_at.y.value;
        // The distance is measured in a straight line: a move of (2, 2) is about 2.8 and still a
        // click, while (3, 1) is about 3.2 and is not.
        if (!pressed || std::hypot(dx, dy) > 3.0f || !hovered(id, window)) {
            return;
        }
        // `pressed` holds a value here, so a release beside the links never compares equal; it has
        // to land on the very link that was pressed.
        if (link_at(ranges, layout, event.position) == pressed && on_click) {
            (*on_click)(*pressed, window, app);
        }
    });
    input->on_mouse_event<vorn::MouseMoveEvent>(
        [pointing, ranges = links.ranges, layout, id, on_hover = links.on_hover, view = window.current_view()](
            vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
            if (phase != vorn::DispatchPhase::Bubble) {
                return;
            }
            // Leaving the hitbox counts as being on no link, so the hover callback also hears when
            // a link is left.
            std::optional<std::size_t> const now =
                hovered(id, window) ? link_at(ranges, layout, event.position) : std::nullopt;
            // Moves within one link stop here, so the callback and the notification run only when
            // the link under the pointer changes.
            if (now == pointing->hovered) {
                return;
            }
            pointing->hovered = now;
            if (on_hover) {
                (*on_hover)(now, window, app);
            }
            if (view) {
                app.notify(*view);
            }
        });
}

std::pair<vorn::LayoutId, SelectableText::LayoutState> SelectableText::request_layout(vorn::GlobalElementId const*,
                                                                                      vorn::Window& window, vorn::App& app)
{
    // The inner text is given no id of its own; the element id is the links' and serves their
    // pointer state.
    return text_.request_layout(nullptr, window, app);
}

Prepainted SelectableText::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState& state,
                                    vorn::Window& window, vorn::App& app)
{
    (void)text_.prepaint(nullptr, bounds, state, window, app);
    // Comes after the text's own prepaint, because expose_links reads the rows and bounds of its
    // layout.
    if (links_ && window.a11y.building()) {
        expose_links(*links_, text_.text(), text_.layout(), window);
    }
    Prepainted out;
    if (vorn::WindowInput* input = window.input()) {
        out.hitbox = input->insert_hitbox(bounds, window.content_mask().bounds, vorn::HitboxBehaviour::Normal);
    }
    if (region::Drawing const* drawing = app.try_global<region::Drawing>(); drawing && !drawing->stack.empty()) {
        SharedRegion const& innermost = drawing->stack.back();
        auto r = innermost.borrow();
        // The index is read before the push, so it is the place the layout is about to take: the
        // third text gets 2. Paint passes it to `highlight`.
        out.index = r->texts.size();
        r->texts.push_back(text_.layout());
        // The copy shares the region's record, so paint sees the selection as it stands by then.
        out.region = innermost;
    }
    return out;
}

void SelectableText::paint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState& state,
                           vorn::Window& window, vorn::App& app)
{
    vorn::TextLayout layout = text_.layout();
    if (state.region) {
        if (vorn::WindowInput* input = window.input()) {
            input->set_cursor_style(vorn::CursorStyle::IBeam, state.hitbox.id);
        }
        // A failure here is only logged; the selection and the glyphs are still painted.
        if (auto painted = layout.paint_lines(vorn::TextPaintPass::BackgroundsOnly, window, app); !painted) {
            util::log::error(target, "a selectable text's fills could not be painted: {}", painted.error().chain_text());
        }
        // The borrow lasts only for this statement and the rectangles are returned by value, so
        // the region is free again before painting goes on.
        std::vector<vorn::Bounds<vorn::Pixels>> const rects = highlight(*state.region->borrow(), state.index);
        vorn::Hsla const fill = app.global<theme::Theme>().palette().*roles::fill_pressed;
        for (auto const& rect : rects) {
            window.paint_quad(vorn::PaintQuad{.background = vorn::solid_background(fill), .bounds = rect});
        }
        if (auto painted = layout.paint_lines(vorn::TextPaintPass::ForegroundOnly, window, app); !painted) {
            util::log::error(target, "a selectable text could not be painted: {}", painted.error().chain_text());
        }
    } else {
        auto painted = layout.paint_lines(vorn::TextPaintPass::BackgroundsOnly, window, app);
        // Outside a region nothing goes between the passes, so the glyphs are tried only if the
        // fills succeeded and one message covers both.
        if (painted) {
            painted = layout.paint_lines(vorn::TextPaintPass::ForegroundOnly, window, app);
        }
        if (!painted) {
            util::log::error(target, "a selectable text could not be painted: {}", painted.error().chain_text());
        }
    }
    // The pointer state is kept under the element id, so without one the links are drawn but not
    // followed.
    if (links_ && id != nullptr) {
        follow_links(*id, *links_, layout, state.hitbox, window);
        if (window.a11y.building()) {
            follow_links_by_request(*links_, window);
        }
    }
}

}  // namespace ui::selectable::text
