// One text selection across the read-only texts of a region, and copying it.

#include "ui/selectable/region.h"

#include <algorithm>

#include "ui/text_editing/actions.h"
#include "ui/text_editing/content.h"
#include "util/fatal.h"
#include "util/graphemes.h"
#include "vorn/app/app.h"
#include "vorn/platform/platform.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::selectable {

// Keeps one selection over the texts drawn inside a region and copies it as plain text. prepaint
// fetches the state kept under the element's id, empties the text list and lets the child fill it;
// paint then registers mouse and key handlers that hold the same shared region. A press sets the
// selection and remembers the pressed span, moves extend from that span, and the release drops it.
// A second borrow while one is held is fatal, so handlers end theirs before they move the focus or
// notify.
SharedRegion::Borrow::Borrow(SharedRegion const& owner) : cell_(owner.cell_.get())
{
    if (cell_->borrowed) {
        util::fatal("already borrowed: BorrowMutError");
    }
    cell_->borrowed = true;
}

// The end of the last paragraph, as an offset into the whole text: a last paragraph starting at 3
// with length 3 gives 6.
std::size_t text_length(wrapped_text::Layout const& g)
{
    return g.paragraphs.empty() ? 0 : g.paragraphs.back().start + g.paragraphs.back().len();
}

// Rebuilds the wrapped layout from the text's lines, for the paragraph starts and the hit test.
// Nothing is cached, so each pointer move of a drag builds it again for the text it points at.
wrapped_text::Layout geometry(vorn::TextLayout const& layout)
{
    std::vector<vorn::WrappedLine> lines;
    for (auto& line : layout.line_layouts()) {
        lines.push_back(vorn::WrappedLine{std::move(line), {}, {}});
    }
    return wrapped_text::build(std::move(lines), layout.line_height(), false);
}

// The span of one unit around offset `o` of text `i`. A character gives an empty span, a plain
// caret position, and so does an index past the list.
std::pair<Spot, Spot> Region::around(std::vector<vorn::TextLayout> const& texts, std::size_t i, std::size_t o, Unit unit)
{
    Spot const at{i, o};
    if (i >= texts.size() || unit == Unit::Character) {
        return {at, at};
    }
    std::string const text = texts[i].text();
    if (unit == Unit::Line) {
        auto const line = text_editing::content::line_at(text, o);
        return {Spot{i, line.start}, Spot{i, line.end}};
    }
    std::vector<std::size_t> const bounds = util::graphemes::word_boundaries(text);
    // Takes the first boundary beyond `o` and the one before it: with boundaries 0, 3, 4, 7 and
    // `o` = 5 the span is 4 to 7. At the very end of the text no boundary lies beyond, and the
    // span stays empty.
    for (std::size_t k = 1; k < bounds.size(); ++k) {
        if (bounds[k] > o) {
            return {Spot{i, bounds[k - 1]}, Spot{i, bounds[k]}};
        }
    }
    return {at, at};
}

std::size_t Region::offset_in(std::vector<vorn::TextLayout> const& texts, std::size_t i, vorn::Point<vorn::Pixels> point)
{
    if (i >= texts.size()) {
        return 0;
    }
    vorn::TextLayout const& text = texts[i];
    wrapped_text::Layout const g = geometry(text);
    vorn::Point<vorn::Pixels> const origin = text.bounds().origin;
    // The layout counts from its own corner: a point at (110, 45) over a text at (100, 40) is
    // looked up at (10, 5).
    return g.offset_at(vorn::Point<vorn::Pixels>{point.x - origin.x, point.y - origin.y}, text_length(g));
}

std::string copied_text(Region const& region)
{
    std::string out;
    if (!region.selection) {
        return out;
    }
    // The head lies before the anchor after a backward drag, so the two are put in text order
    // first.
    auto [s, e] = std::minmax(region.selection->anchor, region.selection->head);
    if (s == e) {
        return out;
    }
    std::optional<vorn::Bounds<vorn::Pixels>> previous;
    for (std::size_t k = s.text; k <= e.text && k < region.texts.size(); ++k) {
        vorn::TextLayout const& layout = region.texts[k];
        std::string const text = layout.text();
        std::size_t const start = k == s.text ? s.offset : 0;
        // Every text but the last runs one past its size. A selection that starts at the end of a
        // text, or crosses an empty one, then still passes the test below and counts for the
        // separator; a last text selected up to offset 0 does not.
        std::size_t const end = k == e.text ? e.offset : text.size() + 1;
        std::size_t const cut = std::min(end, text.size());
        // A text may have changed since the selection was made, so its offsets are tested before
        // it is cut.
        if (start >= end || !text_editing::content::is_valid_offset(text, start) ||
            !text_editing::content::is_valid_offset(text, cut)) {
            continue;
        }
        vorn::Bounds<vorn::Pixels> const bounds = layout.bounds();
        if (previous) {
            // The layout on screen picks the separator. With a line height of 20, a text that
            // starts above the previous one's bottom (a cell beside it) gets a tab, a gap of 4 a
            // line break, and a gap of 10 or more an empty line.
            float const gap = bounds.origin.y.value - (previous->origin.y.value + previous->size.height.value);
            if (gap < 0.0f) {
                out += '\t';
            } else if (gap < layout.line_height().value / 2.0f) {
                out += '\n';
            } else {
                out += "\n\n";
            }
        }
        out.append(text, std::min(start, cut), cut > start ? cut - start : 0);
        previous = bounds;
    }
    return out;
}

}  // namespace ui::selectable

namespace ui::selectable::region {

namespace {

bool contains(vorn::Bounds<vorn::Pixels> const& b, vorn::Point<vorn::Pixels> p)
{
    // Right and bottom edges are excluded, so a point on the edge shared by two adjoining texts
    // belongs to one of them.
    return p.x >= b.origin.x && p.y >= b.origin.y && p.x < b.origin.x + b.size.width && p.y < b.origin.y + b.size.height;
}

// The first registered text under the point.
std::optional<std::size_t> text_at(std::vector<vorn::TextLayout> const& texts, vorn::Point<vorn::Pixels> p)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (contains(texts[i].bounds(), p)) {
            return i;
        }
    }
    return std::nullopt;
}

// Where a drag points: the text under it, else the last one that starts above it, else the first.
std::size_t drag_target(std::vector<vorn::TextLayout> const& texts, vorn::Point<vorn::Pixels> p)
{
    if (auto const i = text_at(texts, p)) {
        return *i;
    }
    // Walks backwards in list order. With tops at 0, 30 and 60, a point at 55 between two texts
    // gives index 1. Callers rule out an empty list, for which the 0 below would be no valid
    // index.
    for (std::size_t i = texts.size(); i-- > 0;) {
        if (texts[i].bounds().origin.y <= p.y) {
            return i;
        }
    }
    return 0;
}

Unit unit_for(std::uint64_t click_count)
{
    // Three clicks and more all select lines.
    return click_count < 2 ? Unit::Character : click_count == 2 ? Unit::Word : Unit::Line;
}

void notify(std::optional<vorn::EntityId> view, vorn::App& app)
{
    if (view) {
        app.notify(*view);
    }
}

}  // namespace

Kept kept(vorn::GlobalElementId const* id, vorn::Window& window, vorn::App& app)
{
    // Without an id nothing can be found again in the next frame, so the selection lasts no longer
    // than this state.
    if (id == nullptr) {
        return Kept{app.focus_handle(), SharedRegion()};
    }
    return window.with_element_state<Kept>(*id, [&](std::optional<Kept> previous, vorn::Window&) {
        Kept state = previous ? std::move(*previous) : Kept{app.focus_handle(), SharedRegion()};
        // One copy is stored and one returned; both refer to the same region, so what a handler
        // changes is there in the next frame.
        return std::pair{state, state};
    });
}

void follow_pointer(Prepainted const& state, vorn::Window& window)
{
    vorn::WindowInput* input = window.input();
    if (input == nullptr) {
        return;
    }
    std::optional<vorn::EntityId> const view = window.current_view();
    input->on_mouse_event<vorn::MouseDownEvent>(
        [hitbox = state.hitbox.id, region = state.region, focus = state.focus_handle, view](
            vorn::MouseDownEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
            if (phase != vorn::DispatchPhase::Bubble) {
                return;
            }
            vorn::WindowInput& input = *window.input();
            bool selected = false;
            bool had_selection = false;
            {
                auto r = region.borrow();
                // Only a left press on one of the texts, not yet claimed by another handler,
                // selects. Any other press, also one outside the region, clears the selection.
                std::optional<std::size_t> const i =
                    event.button == vorn::MouseButton::left() && input.is_hovered(hitbox) && !input.default_prevented()
                        ? text_at(r->texts, event.position)
                        : std::nullopt;
                if (i) {
                    std::size_t const o = Region::offset_in(r->texts, *i, event.position);
                    Unit const unit = unit_for(event.click_count);
                    if (unit == Unit::Character && event.modifiers.shift && r->selection) {
                        // Shift moves the head and keeps the anchor. The press becomes an empty
                        // span at that anchor, so a drag that follows extends from there and not
                        // from the clicked spot.
                        r->selection->head = Spot{*i, o};
                        r->press = Press{r->selection->anchor, r->selection->anchor, Unit::Character};
                    } else {
                        auto const [r1, r2] = Region::around(r->texts, *i, o, unit);
                        r->selection = Selection{r1, r2};
                        r->press = Press{r1, r2, unit};
                    }
                    selected = true;
                } else {
                    had_selection = r->selection.has_value();
                    r->selection.reset();
                    r->press.reset();
                }
            }
            if (selected) {
                input.focus(focus, app);
                // A region whose handler runs after this one finds the press claimed and clears
                // its own selection, so two regions do not both start one.
                input.prevent_default();
                notify(view, app);
            } else if (had_selection) {
                notify(view, app);
            }
        });
    input->on_mouse_event<vorn::MouseMoveEvent>([region = state.region, view](vorn::MouseMoveEvent const& event,
                                                                              vorn::DispatchPhase phase, vorn::Window&,
                                                                              vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble || event.pressed_button != vorn::MouseButton::left()) {
            return;
        }
        {
            auto r = region.borrow();
            // No press means that the button went down elsewhere, so the drag is not this
            // region's.
            if (!r->press || r->texts.empty()) {
                return;
            }
            std::size_t const target = drag_target(r->texts, event.position);
            std::size_t const o = Region::offset_in(r->texts, target, event.position);
            auto const [r1, r2] = Region::around(r->texts, target, o, r->press->unit);
            Press const& p = *r->press;
            // The pressed span stays selected whichever way the drag goes. With the word 4 to 7
            // pressed, dragging back into the word 0 to 3 gives anchor 7 and head 0; dragging on
            // into 8 to 13 gives anchor 4 and head 13.
            r->selection = r1 < p.start ? Selection{p.end, r1} : Selection{p.start, std::max(p.end, r2)};
        }
        notify(view, app);
    });
    input->on_mouse_event<vorn::MouseUpEvent>(
        [region = state.region](vorn::MouseUpEvent const& event, vorn::DispatchPhase phase, vorn::Window&, vorn::App&) {
            // Handled in the capture phase and without a hover test, so the press ends wherever
            // the button is released, before a bubble handler could stop the event.
            if (phase == vorn::DispatchPhase::Capture && event.button == vorn::MouseButton::left()) {
                region.borrow()->press.reset();
            }
        });
}

void follow_keys(Prepainted const& state, vorn::Window& window)
{
    vorn::DispatchTree& tree = window.next_frame_dispatch();
    std::optional<vorn::EntityId> const view = window.current_view();
    tree.on_action(vorn::TypeId::of<text_editing::Copy>(),
                   std::make_shared<vorn::Callback<void(vorn::Action const&, vorn::DispatchPhase, vorn::Window&, vorn::App&)> const>(
                       [region = state.region](vorn::Action const&, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
                           if (phase != vorn::DispatchPhase::Bubble) {
                               return;
                           }
                           // The borrow ends with this statement, before the clipboard is called.
                           // An empty selection leaves the clipboard as it was.
                           std::string text = copied_text(*region.borrow());
                           if (!text.empty()) {
                               app.platform().write_to_clipboard(
                                   vorn::ClipboardItem{{vorn::ClipboardString{std::move(text), std::nullopt}}});
                           }
                       }));
    tree.on_action(vorn::TypeId::of<text_editing::SelectAll>(),
                   std::make_shared<vorn::Callback<void(vorn::Action const&, vorn::DispatchPhase, vorn::Window&, vorn::App&)> const>(
                       [region = state.region, view](vorn::Action const&, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
                           if (phase != vorn::DispatchPhase::Bubble) {
                               return;
                           }
                           {
                               auto r = region.borrow();
                               if (!r->texts.empty()) {
                                   std::size_t const last = r->texts.size() - 1;
                                   // Offsets count within each text, so the end is the length of
                                   // the last text alone.
                                   r->selection = Selection{Spot{0, 0}, Spot{last, text_length(geometry(r->texts[last]))}};
                               }
                           }
                           notify(view, app);
                       }));
}

std::pair<vorn::LayoutId, Selectable::LayoutState> Selectable::request_layout(vorn::GlobalElementId const*,
                                                                              vorn::Window& window, vorn::App& app)
{
    // Adds no layout node of its own: the region's bounds are its child's.
    return {child_.request_layout(window, app), {}};
}

Prepainted Selectable::prepaint(vorn::GlobalElementId const* id, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                                vorn::Window& window, vorn::App& app)
{
    Kept const state = kept(id_ ? id : nullptr, window, app);
    vorn::FocusId const focus = state.focus_handle.id();
    window.next_frame_dispatch().set_focus_id(focus);
    // Carries the focus over into the frame being built while the region holds it.
    if (window.focused() == focus) {
        window.next_frame_focus = focus;
    }
    vorn::Hitbox hitbox;
    if (vorn::WindowInput* input = window.input()) {
        hitbox = input->insert_hitbox(bounds, window.content_mask().bounds, vorn::HitboxBehaviour::Normal);
    }
    // The list is filled anew in each frame. The region is on the stack only while the child is
    // prepainted, so that texts inside find it, and nested regions each have their own entry.
    state.region.borrow()->texts.clear();
    app.default_global<Drawing>().stack.push_back(state.region);
    child_.prepaint(window, app);
    app.default_global<Drawing>().stack.pop_back();
    {
        auto r = state.region.borrow();
        std::size_t const n = r->texts.size();
        // With fewer texts than before, a spot may name an index that is gone; the selection is
        // dropped along with the press, which could bring it back.
        if (r->selection && (r->selection->anchor.text >= n || r->selection->head.text >= n)) {
            r->selection.reset();
            r->press.reset();
        }
    }
    return Prepainted{hitbox, state.region, state.focus_handle};
}

void Selectable::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels>, LayoutState&, PaintState& state,
                       vorn::Window& window, vorn::App& app)
{
    static vorn::KeyContext const context = vorn::KeyContext::parse("Selectable").value();
    window.next_frame_dispatch().set_key_context(context);
    // Registered at each paint, with the hitbox and region from this frame's prepaint.
    follow_keys(state, window);
    follow_pointer(state, window);
    child_.paint(window, app);
}

}  // namespace ui::selectable::region
