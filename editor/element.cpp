#include "editor/element.h"

#include <algorithm>
#include <cmath>

#include "document/utf16.h"
#include "editor/accessible_text.h"
#include "editor/action_handlers.h"
#include "editor/appearance.h"
#include "editor/element_scroll.h"
#include "editor/overlays.h"
#include "editor/scrollbar.h"
#include "theme/easing.h"
#include "theme/theme.h"
#include "vorn/elements/clipped.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace editor {

vorn::AnyElement Editor::render(vorn::Window& window, vorn::Context<Editor>& cx)
{
    vorn::Div root = vorn::div()
                         .id("editor")
                         .key_context("Editor")
                         .track_focus(focus_handle)
                         .role(vorn::A11yRole::MultilineTextInput)
                         .aria_label(util::SharedString("Manuscript"))
                         .size_full()
                         .cursor_default();
    if (window.a11y.building()) {
        accessible_text = accessible::page_text(blocks, accessible_text);
        root = std::move(root).aria([&](vorn::AriaProperties& aria) {
            aria.text = accessible_text;
            aria.text_selection = accessible::selection_of(blocks, *accessible_text, selection.anchor, selection.head);
        });
    }
    root = actions::handle_blocks(actions::handle_editing(actions::handle_navigation(std::move(root), cx), cx), cx);
    if (!selection.empty() && !drag_select) {
        auto drag = std::make_shared<selection_drag::SelectionDrag>(
            selection_drag::SelectionDrag{quoting, cx.weak_entity(), selection.anchor, selection.head});
        root = std::move(root).on_drag(std::move(drag), &selection_drag::preview);
    }
    using selection_drag::SelectionDrag;
    root = std::move(root)
               .on_drag_move<SelectionDrag>([self = cx.weak_entity()](vorn::DragMoveEvent<SelectionDrag> const& event,
                                                                     vorn::Window&, vorn::App& app) {
                   (void)self.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { e.drag_moved(event, cx); });
               })
               .on_drop<SelectionDrag>([self = cx.weak_entity()](SelectionDrag const& drag, vorn::Window& window, vorn::App& app) {
                   (void)self.update(app, [&](Editor& e, vorn::Context<Editor>& cx) { e.drop_selection(drag, window, cx); });
               });
    root = std::move(root).child(element::EditorElement(cx.entity()));
    if (auto menu = shown_context_menu()) {
        root = std::move(root).child(std::move(*menu));
    }
    return vorn::into_any_element(std::move(root));
}

}  // namespace editor

namespace editor::element {

namespace {

using vorn::px;

constexpr std::chrono::milliseconds proposal_blend{120};
constexpr theme::Easing proposal_easing{0.2f, 0.0f, 0.0f, 1.0f};

vorn::Bounds<vorn::Pixels> grown(vorn::Bounds<vorn::Pixels> b, float by)
{
    return {{b.origin.x - px(by), b.origin.y - px(by)}, {b.size.width + px(2 * by), b.size.height + px(2 * by)}};
}

vorn::Bounds<vorn::Pixels> moved(layout::Box const& box, vorn::Point<vorn::Pixels> origin)
{
    return {{origin.x + px(box.x), origin.y + px(box.y)}, {px(box.width), px(box.height)}};
}

vorn::Hsla mix(vorn::Hsla from, vorn::Hsla to, float t)
{
    return {from.h + (to.h - from.h) * t, from.s + (to.s - from.s) * t, from.l + (to.l - from.l) * t,
            from.a + (to.a - from.a) * t};
}

// The proposal's fill: blended for a short while after its emphasis changed, so that pointing at
// it in the chat reads as a glow rather than a flash.
vorn::Hsla proposal_colour(proposal::Proposal const* shown, theme::Palette const& palette, vorn::Instant now,
                           bool reduced_motion, bool& animating)
{
    if (!shown) {
        return palette.text_selection;
    }
    vorn::Hsla const target = shown->emphasized ? palette.tone_68 : palette.text_selection;
    vorn::Hsla const source = shown->emphasized ? palette.text_selection : palette.tone_68;
    if (reduced_motion || !shown->emphasized_since) {
        return target;
    }
    auto const elapsed = now > *shown->emphasized_since ? now - *shown->emphasized_since : std::chrono::nanoseconds(0);
    animating = elapsed < proposal_blend;
    float const p = std::min(std::chrono::duration<float>(elapsed) / std::chrono::duration<float>(proposal_blend), 1.0f);
    return mix(source, target, proposal_easing.ease(p));
}

// The header or corner element a builder makes for this frame.
std::optional<vorn::AnyElement> build(ElementBuilder const& builder, vorn::Window& window, vorn::App& app)
{
    if (!builder || !*builder) {
        return std::nullopt;
    }
    return (*builder)(window, app);
}

vorn::Bounds<vorn::Pixels> union_of(vorn::Bounds<vorn::Pixels> a, vorn::Bounds<vorn::Pixels> b)
{
    float const left = std::min(a.left().value, b.left().value);
    float const top = std::min(a.top().value, b.top().value);
    float const right = std::max(a.right().value, b.right().value);
    float const bottom = std::max(a.bottom().value, b.bottom().value);
    return {{px(left), px(top)}, {px(right - left), px(bottom - top)}};
}

constexpr std::chrono::milliseconds card_entry{120};
constexpr theme::Easing card_easing{0.16f, 1.0f, 0.3f, 1.0f};
constexpr std::chrono::milliseconds passage_card_entry{260};
constexpr theme::Easing passage_card_easing{0.2f, 0.0f, 0.0f, 1.0f};

// How far an entry that started at `started` has come, eased; asks for frames until it ends.
float entry(vorn::Instant started, vorn::Instant now, std::chrono::milliseconds length, theme::Easing const& easing,
            bool& wants_frame)
{
    auto const elapsed = now > started ? now - started : vorn::Duration::zero();
    float const p = std::min(std::chrono::duration<float>(elapsed) / std::chrono::duration<float>(length), 1.0f);
    wants_frame |= p < 1.0f;
    return easing.ease(p);
}

}  // namespace

// What floats above the page this frame, and where each is anchored.
struct Overlays {
    std::optional<std::pair<selection_tools::SelectionTools, vorn::Bounds<vorn::Pixels>>> selection_tools;
    std::optional<passage::ShownCard> passage_card;
    std::optional<std::pair<caret_tools::CaretTools, caret_tools::CaretSpot>> caret_tools;
    std::optional<std::pair<proposal::ActionsRenderer, caret_tools::CaretSpot>> proposal_tools;
    struct Card {
        annotation::AnnotationCard card;
        std::uint64_t annotation = 0;
        vorn::Bounds<vorn::Pixels> anchor;
    };
    std::optional<Card> annotation_card;
    // Each marker's index and the top of the row where its passage starts.
    std::vector<std::pair<float, std::size_t>> markers;
};

std::pair<vorn::LayoutId, EditorElement::LayoutState> EditorElement::request_layout(vorn::GlobalElementId const*,
                                                                                    vorn::Window& window,
                                                                                    vorn::App& app)
{
    // The element takes whatever its parent gives; the page inside is laid out by prepaint.
    vorn::Style style;
    style.size = {vorn::relative(1.0f), vorn::relative(1.0f)};
    return {window.request_layout(style, {}, app), {}};
}

Prepainted EditorElement::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                                   vorn::Window& window, vorn::App& app)
{
    Prepainted out;
    out.hitbox = window.input()
                     ? window.input()->insert_hitbox(bounds, window.content_mask().bounds, vorn::HitboxBehaviour::Normal)
                     : vorn::Hitbox{0, bounds, window.content_mask().bounds, vorn::HitboxBehaviour::Normal};
    float const rem = window.rem_size().value;
    theme::Palette const& palette = theme::ActiveTheme::theme(app).palette();
    bool const reduced = app.reduced_motion;
    auto now = [&app] { return app.background_executor().now(); };
    bool wants_frame = false;

    // The header is measured from a copy of its own, so that the element prepainted below is
    // laid out only once.
    ElementBuilder header_builder;
    ElementBuilder corner_builder;
    editor_.update(app, [&](Editor& e, vorn::Context<Editor>&) {
        header_builder = e.header;
        corner_builder = e.corner;
    });
    frame::Column column = editor_.read(app).column(bounds.left().value, bounds.size.width.value, window, app);
    float top_inset = 0.0f;
    if (auto measured = build(header_builder, window, app)) {
        vorn::Size<vorn::Pixels> const size = measured->layout_as_root(
            {vorn::AvailableSpace::definite(px(column.width)), vorn::AvailableSpace::min_content()}, window, app);
        top_inset = size.height.value + 1.5f * rem;
    }

    Overlays overlays;
    std::optional<float> header_y;
    std::optional<float> corner_y;
    float const top = bounds.top().value;
    float const bottom = bounds.bottom().value;
    float const view = bounds.size.height.value;

    editor_.update(app, [&](Editor& e, vorn::Context<Editor>& cx) {
        e.top_inset = top_inset;
        if (e.scan && !reduced) {
            wants_frame = true;
        } else if (!reduced && !e.fresh_ink.batches.empty()) {
            vorn::Instant const t = now();
            for (fresh_ink::Batch const& batch : e.fresh_ink.batches) {
                wants_frame |= t >= batch.written + fresh_ink::hold && t < batch.written + fresh_ink::hold + fresh_ink::fade;
            }
        }

        if (auto fraction = std::exchange(e.scroll_to_fraction, std::nullopt)) {
            FractionAt const at = at_fraction(*fraction, e.blocks.size());
            auto const alone = e.place_block(at.block, column, 0.0f, window, app);
            e.scroll_anchor = {at.block, at.within * (alone ? alone->extent() : 0.0f)};
        }
        e.settle_scroll(column, bounds, window, app);
        std::vector<frame::PlacedBlock> placed = e.place(column, top, view, window, app);
        auto place_again = [&] {
            e.settle_scroll(column, bounds, window, app);
            placed = e.place(column, top, view, window, app);
        };

        if (auto position = std::exchange(e.reveal_request, std::nullopt)) {
            if (auto row = e.row_at(*position, placed, column, window, app)) {
                if (auto anchor = reveal(*row, e.scroll_anchor, top, bottom)) {
                    e.scroll_anchor = *anchor;
                    place_again();
                }
            }
        }
        if (e.keep_in_view_request.state != KeepInView::State::None) {
            KeepInView const request = std::exchange(e.keep_in_view_request, KeepInView{});
            if (auto row = e.row_at(request.position, placed, column, window, app)) {
                KeepStep const step = keep_in_view(request, *row, e.scroll_anchor, top, bottom, reduced);
                if (step.moved) {
                    e.scroll_anchor = step.anchor;
                    if (step.again) {
                        e.keep_in_view_request = *step.again;
                        wants_frame = true;
                    }
                    place_again();
                }
            }
        }
        if (e.draft && !e.draft->parts.empty()) {
            vorn::Instant const t = now();
            bool typing = false;
            for (auto const& part : e.draft->parts) {
                if (part.arrivals.times.empty()) {
                    continue;
                }
                vorn::Instant last = part.arrivals.times.back().at;
                if (!reduced) {
                    if (auto until = part.arrivals.type_until(std::nullopt).last_step) {
                        last = std::max(last, *until);
                    }
                }
                typing |= last > t;
            }
            wants_frame |= typing;
            if (typing && e.draft->reveal) {
                // Follow the ink head: the lowest head still typing among the placed blocks.
                std::optional<frame::DraftHead> head;
                for (frame::PlacedBlock const& block : placed) {
                    if (block.draft && (!head || block.draft->head.status >= head->status)) {
                        head = block.draft->head;
                    }
                }
                if (head) {
                    float const margin = std::clamp(0.25f * view, 96.0f, 240.0f);
                    float d = 0.0f;
                    if (head->y + head->height > bottom - margin) {
                        d = (head->y + head->height) - (bottom - margin);
                    } else if (head->y < top + 48.0f) {
                        d = head->y - (top + 48.0f);
                    }
                    if (d != 0.0f) {
                        float const k = reduced ? 1.0f : 0.25f;
                        e.scroll_anchor.offset += std::copysign(std::max(std::fabs(d) * k, 1.0f), d);
                        place_again();
                    }
                }
            }
        }

        auto shared = std::make_shared<frame::Frame>();
        if (!placed.empty() && e.blocks.size() == 1 && !e.blocks[0].is_scene_break() && e.blocks[0].text.empty()) {
            shared->placeholder = placement::shape_line(util::SharedString("Write your story here..."),
                                                        placed.front().style, palette.placeholder,
                                                        window.window_text_system());
        }
        shared->scrollbar = scrollbar::measure(placed, e.blocks.size(), bounds, rem);
        shared->placed = std::move(placed);
        shared->bounds = bounds;
        shared->column = column;
        e.frame = shared;
        out.frame = shared;
        frame::Frame const& f = *shared;

        if (e.scroll_anchor.block == 0) {
            header_y = top - e.scroll_anchor.offset + 2.0f * rem;
            corner_y = top - e.scroll_anchor.offset;
        }
        auto const previous_scroll = std::exchange(e.last_scroll, e.scroll_anchor);
        if (previous_scroll && *previous_scroll != e.scroll_anchor) {
            e.keep_scrollbar(cx);
        }

        std::optional<vorn::Instant> shown_at;
        if (e.scrollbar_reveal) {
            shown_at = e.scrollbar_reveal->first;
        }
        bool const held = e.scrollbar_grab || e.scrollbar_hovered;
        float const a = scrollbar::alpha(shown_at, held, now(), reduced);
        wants_frame |= scrollbar::fading(shown_at, held, now(), reduced);
        if (f.scrollbar.shown) {
            vorn::Hsla color = e.scrollbar_grab ? palette.text_muted : palette.icon;
            color.a *= std::clamp(a, 0.0f, 1.0f);
            vorn::Hitbox hitbox = window.input() ? window.input()->insert_hitbox(f.scrollbar.track, window.content_mask().bounds,
                                                                                 vorn::HitboxBehaviour::BlocksMouse)
                                                 : vorn::Hitbox{};
            vorn::Bounds<vorn::Pixels> const& t = f.scrollbar.thumb;
            out.scrollbar = Scrollbar{hitbox,
                                      {{t.origin.x + px(rem / 8.0f), t.origin.y}, {t.size.width - px(rem / 4.0f), t.size.height}},
                                      color};
        }

        bool const focused = window.focused() == e.focus_handle.id() && window.active;
        out.selection_color = focused ? palette.selection : palette.row_hover;

        if (e.find && !f.placed.empty()) {
            blocks::Block const& first = e.blocks[f.placed.front().index];
            blocks::Block const& last = e.blocks[f.placed.back().index];
            document::Position const from = first.start;
            document::Position const to = last.text_end();
            auto const& matches = e.find->matches;
            auto it = std::ranges::lower_bound(matches, from, {}, [](document::Range const& r) { return r.to; });
            for (; it != matches.end() && it->from <= to; ++it) {
                bool const current = static_cast<std::size_t>(it - matches.begin()) == e.find->current;
                range_bounds(f.placed, e.blocks, it->from, it->to, current ? out.current_match : out.matches);
            }
        }

        if (!e.selection.empty()) {
            range_bounds(f.placed, e.blocks, std::min(e.selection.anchor, e.selection.head),
                         std::max(e.selection.anchor, e.selection.head), out.selection);
        }
        e.selection_rects.assign(out.selection.begin(), out.selection.end());
        e.toolbar_zone.reset();
        if (!out.selection.empty() && e.quoting) {
            float const left = std::max(bounds.left().value, column.x);
            float const right = std::min(bounds.right().value, column.x + column.width);
            float const zone_top = std::max(top, out.selection.front().top().value - 48.0f);
            float const zone_bottom = std::min(bottom, out.selection.back().bottom().value + 48.0f);
            e.toolbar_zone = vorn::Bounds<vorn::Pixels>{
                {px(left), px(zone_top)}, {px(std::max(right - left, 0.0f)), px(std::max(zone_bottom - zone_top, 0.0f))}};
        }

        if (e.passage) {
            range_bounds(f.placed, e.blocks, e.passage->from, e.passage->to, out.passage);
        }

        bool proposal_moving = false;
        out.proposal_color = proposal_colour(e.proposal ? &*e.proposal : nullptr, palette, now(), reduced, proposal_moving);
        wants_frame |= proposal_moving;
        for (frame::PlacedBlock const& block : f.placed) {
            if (!block.proposal || !block.layout) {
                continue;
            }
            float const grow = block.style.size / 8.0f;
            if (block.proposal->spliced) {
                auto const [from, to] = *block.proposal->spliced;
                for (layout::Box const& box : block.layout->bounds_of(from, to, false)) {
                    out.proposal.push_back(grown(moved(box, block.text_origin), grow));
                }
                layout::GlyphEdge const end = block.layout->glyph_edge(block.layout->to_text(to));
                out.proposal_end = vorn::Point<vorn::Pixels>{block.text_origin.x + px(end.x), block.text_origin.y + px(end.y)};
            }
            for (frame::ParagraphBelow const& below : block.proposal->paragraphs) {
                std::size_t total = 0;
                for (auto const& line : below.layout->lines) {
                    total += line.len() + 1;
                }
                LayoutIndex const end(total > 0 ? total - 1 : 0);
                for (layout::Box const& box : below.layout->bounds_of(LayoutIndex(0), end, false)) {
                    out.proposal.push_back(grown(moved(box, below.origin), grow));
                }
                layout::GlyphEdge const edge = below.layout->glyph_edge(below.layout->to_text(end));
                out.proposal_end = vorn::Point<vorn::Pixels>{below.origin.x + px(edge.x), below.origin.y + px(edge.y)};
            }
        }

        for (frame::PlacedBlock const& block : f.placed) {
            if (block.index >= e.blocks.size()) {
                continue;
            }
            blocks::Block const& b = e.blocks[block.index];
            frame::PlacedBlock const* previous = block.index > 0 ? f.placed_block(block.index - 1) : nullptr;
            float x = column.x;
            for (blocks::Container const& container : b.containers) {
                if (container.kind == blocks::Container::Kind::Quote) {
                    bool joined = false;
                    if (previous && previous->index < e.blocks.size()) {
                        for (blocks::Container const& c : e.blocks[previous->index].containers) {
                            joined |= c == container;
                        }
                    }
                    float const bar_top = block.bounds.top().value - (joined ? block.space_above : 0.0f);
                    out.quote_bars.push_back({{px(x), px(bar_top)}, {px(2), px(block.bounds.bottom().value - bar_top)}});
                    x += column.rem + 2.0f;
                } else {
                    x += 1.5f * column.text_size;
                }
            }
        }

        std::optional<document::Range> emphasized;
        if (e.hovered_marker && *e.hovered_marker < e.margin_markers.size()) {
            auto const& marker = e.margin_markers[*e.hovered_marker];
            emphasized = document::Range{marker.start, marker.end};
        } else {
            for (auto const& marker : e.margin_markers) {
                if (window.focused() == marker.focus.id()) {
                    emphasized = document::Range{marker.start, marker.end};
                }
            }
            if (!emphasized && e.preview_target) {
                emphasized = document::Range{e.preview_target->from, e.preview_target->to};
            }
        }
        if (emphasized) {
            for (frame::PlacedBlock const& block : f.placed) {
                Rects8 rects;
                range_bounds(std::span(&block, 1), e.blocks, emphasized->from, emphasized->to, rects);
                for (auto const& r : rects) {
                    out.emphasis.push_back(grown(r, 0.1f * block.style.size));
                }
            }
        }

        if (e.annotations_shown) {
            for (annotation::Annotation const& a : e.annotations) {
                annotation::DrawnAnnotation drawn{{}, a.id, a.kind, e.open_annotation == a.id};
                for (frame::PlacedBlock const& block : f.placed) {
                    for (layout::GlyphBox box : annotation::text_boxes(e.blocks, block, {a.start, a.end})) {
                        box.x += block.text_origin.x.value;
                        box.y += block.text_origin.y.value;
                        box.baseline += block.text_origin.y.value;
                        drawn.boxes.push_back(box);
                    }
                }
                if (!drawn.boxes.empty()) {
                    out.annotations.push_back(std::move(drawn));
                }
            }
        }

        bool const menu_closed = std::holds_alternative<context_menu::Closed>(e.context_menu);
        if (e.selection_tools && !e.framing && !e.selection.empty() && !e.drag_select && menu_closed &&
            (focused || window.focused() == e.selection_tools->focus.id())) {
            document::Position const from = std::min(e.selection.anchor, e.selection.head);
            document::Position const to = std::max(e.selection.anchor, e.selection.head);
            std::optional<vorn::Bounds<vorn::Pixels>> anchor = f.caret_bounds(e.blocks, from);
            if (anchor) {
                auto const end = f.caret_bounds(e.blocks, to);
                if (end && end->top() == anchor->top() && end->left() > anchor->left()) {
                    anchor->size.width = end->left() - anchor->left();
                }
            } else if (!out.selection.empty()) {
                anchor = out.selection.front();
            }
            if (anchor && anchor->intersects(bounds)) {
                overlays.selection_tools.emplace(*e.selection_tools, *anchor);
            }
        }
        if (e.passage && e.passage->card && *e.passage->card) {
            vorn::Bounds<vorn::Pixels> anchor;
            if (!out.passage.empty()) {
                anchor = out.passage.front();
                for (vorn::Bounds<vorn::Pixels> const& r : out.passage) {
                    anchor = union_of(anchor, r);
                }
            } else {
                // Off the placed blocks: a line across the column at the side the passage lies.
                bool const before = f.placed.empty() || e.passage->from < e.blocks[f.placed.front().index].start;
                anchor = {{px(column.x), px(before ? top : bottom)}, {px(column.width), px(0)}};
            }
            if (!e.passage->entered) {
                e.passage->entered = std::make_shared<std::optional<vorn::Instant>>();
            }
            overlays.passage_card =
                passage::ShownCard{e.passage->card, e.passage->entered, anchor, column.x + column.width, bounds.right().value};
        }
        if (e.proposal && e.proposal->actions && *e.proposal->actions && out.proposal_end) {
            overlays.proposal_tools.emplace(e.proposal->actions,
                                            caret_tools::CaretSpot{{*out.proposal_end, {px(2), px(0)}}, bounds});
        }
        bool caret_tools_shown = false;
        if (e.caret_tools && !e.framing && e.selection.empty() && menu_closed &&
            (focused || window.focused() == e.caret_tools->focus.id())) {
            if (auto bar = f.caret_bar(e.blocks, e.selection.head)) {
                overlays.caret_tools.emplace(*e.caret_tools, caret_tools::CaretSpot{*bar, bounds});
                caret_tools_shown = true;
            }
        }
        if (!caret_tools_shown && focused && e.caret.active && e.caret.visible && e.selection.empty()) {
            if (auto bar = f.caret_bar(e.blocks, e.selection.head)) {
                auto const index = e.blocks.holding(e.selection.head);
                if (frame::PlacedBlock const* block = index ? f.placed_block(*index) : nullptr) {
                    out.caret = std::pair{*bar, block->style.color};
                }
            }
        }
        // Only while a drag is under way: a drop elsewhere leaves no stale caret behind.
        if (e.drop_position && app.active_drag) {
            if (auto bar = f.caret_bounds(e.blocks, *e.drop_position)) {
                out.drop_caret = vorn::Bounds<vorn::Pixels>{bar->origin, {px(1), bar->size.height}};
            }
        }

        if (e.annotation_card) {
            if (e.annotation_card->placed) {
                e.annotation_card->placed->reset();
            }
            auto const open = std::ranges::find_if(out.annotations, [](auto const& a) { return a.open; });
            if (open != out.annotations.end()) {
                vorn::Bounds<vorn::Pixels> anchor{{px(open->boxes[0].x), px(open->boxes[0].y)},
                                                  {px(open->boxes[0].width), px(open->boxes[0].height)}};
                for (layout::GlyphBox const& b : open->boxes) {
                    anchor = union_of(anchor, {{px(b.x), px(b.y)}, {px(b.width), px(b.height)}});
                }
                overlays.annotation_card = Overlays::Card{*e.annotation_card, open->id, anchor};
            } else if (!e.open_annotation && e.annotation_card->entered) {
                e.annotation_card->entered->reset();
            }
        }

        for (std::size_t i = 0; i < e.margin_markers.size(); ++i) {
            auto const index = e.blocks.holding(e.margin_markers[i].start);
            frame::PlacedBlock const* block = index ? f.placed_block(*index) : nullptr;
            auto const byte = index ? e.blocks[*index].index_of(e.margin_markers[i].start) : std::nullopt;
            if (block && block->layout && byte) {
                layout::DrawnPoint const at = block->layout->drawn_point(block->layout->to_layout(*byte));
                overlays.markers.emplace_back(block->text_origin.y.value + at.y, i);
            }
        }
        std::ranges::stable_sort(overlays.markers, {}, [](auto const& m) { return m.first; });
    });

    auto const mask = vorn::ContentMask<vorn::Pixels>{bounds};
    if (header_y) {
        if (auto header = build(header_builder, window, app)) {
            window.with_content_mask(mask, [&] {
                (void)header->prepaint_as_root({px(column.x), px(*header_y)},
                                               {vorn::AvailableSpace::definite(px(column.width)), vorn::AvailableSpace::min_content()},
                                               window, app);
            });
            out.header = std::move(header);
        }
    }
    if (corner_y) {
        if (auto corner = build(corner_builder, window, app)) {
            vorn::Size<vorn::AvailableSpace> const fit{vorn::AvailableSpace::min_content(), vorn::AvailableSpace::min_content()};
            float const width = corner->layout_as_root(fit, window, app).width.value;
            // Laid out once to measure; the element prepainted is a fresh one from the builder.
            if (auto placed = build(corner_builder, window, app)) {
                window.with_content_mask(mask, [&] {
                    (void)placed->prepaint_as_root({px(bounds.right().value - 0.375f * rem - width), px(*corner_y + 0.75f * rem)},
                                                   fit, window, app);
                });
                out.corner = std::move(placed);
            }
        }
    }
    place_overlays(overlays, bounds, column, window, app, wants_frame);
    if (wants_frame) {
        window.request_animation_frame();
    }
    return out;
}

void EditorElement::place_overlays(Overlays& o, vorn::Bounds<vorn::Pixels> bounds, frame::Column const& column,
                                   vorn::Window& window, vorn::App& app, bool& wants_frame)
{
    float const rem = window.rem_size().value;
    vorn::Size<vorn::Pixels> const viewport = window.viewport_size();
    vorn::Size<vorn::AvailableSpace> const fit{vorn::AvailableSpace::min_content(), vorn::AvailableSpace::min_content()};
    // A deferred element is prepainted from the layout it already has: each overlay is built and
    // laid out once, then handed over as it is.
    auto measured = [&](vorn::AnyElement element, vorn::Size<vorn::AvailableSpace> space) {
        vorn::Size<vorn::Pixels> const size = element.layout_as_root(space, window, app);
        return std::pair{std::move(element), size};
    };
    // What stands by a place in the text leaves the text area with it when the page scrolls, as
    // the text does, instead of drawing over what borders the area (the page's header band): a
    // deferred draw keeps no mask of the element that placed it. The selection's tools are only
    // shown while the selection is in view, and may stand above it.
    auto inside = [&](vorn::AnyElement element) { return vorn::into_any_element(vorn::Clipped(std::move(element), bounds)); };

    if (o.passage_card) {
        passage::ShownCard const& shown = *o.passage_card;
        float e = 1.0f;
        if (!app.reduced_motion) {
            vorn::Instant const now = app.background_executor().now();
            if (!*shown.shown_at) {
                *shown.shown_at = now;
            }
            e = entry(**shown.shown_at, now, passage_card_entry, passage_card_easing, wants_frame);
        }
        vorn::AnyElement card = (*shown.card)(window, app);
        if (e < 1.0f) {
            card = vorn::into_any_element(vorn::div().opacity(e).child(std::move(card)));
        }
        auto [element, size] = measured(inside(std::move(card)), fit);
        auto const [origin, above] =
            overlays::place_passage_card(shown.anchor, shown.column_right, shown.bounds_right, size, viewport, rem);
        float const slide = (1.0f - e) * 6.0f;
        window.defer_draw(std::move(element), {origin.x, origin.y + px(above ? slide : -slide)}, overlays::tools_priority);
    }

    if (o.annotation_card && o.annotation_card->card.build && *o.annotation_card->card.build) {
        auto& shown = o.annotation_card->card;
        std::uint64_t const id = o.annotation_card->annotation;
        float e = 1.0f;
        if (!app.reduced_motion && shown.entered) {
            vorn::Instant const now = app.background_executor().now();
            if (!*shown.entered || (*shown.entered)->first != id) {
                *shown.entered = std::pair{id, now};
            }
            e = entry((*shown.entered)->second, now, card_entry, card_easing, wants_frame);
        }
        vorn::AnyElement card = (*shown.build)(id, window, app);
        if (e < 1.0f) {
            card = vorn::into_any_element(vorn::div().opacity(e).child(std::move(card)));
        }
        auto [element, size] = measured(inside(std::move(card)), fit);
        auto const [origin, above] = overlays::place_card(o.annotation_card->anchor, size, viewport, rem);
        if (shown.placed) {
            *shown.placed = vorn::Bounds<vorn::Pixels>{origin, size};
        }
        float const slide = (1.0f - e) * 4.0f;
        window.defer_draw(std::move(element), {origin.x, origin.y + px(above ? slide : -slide)}, overlays::card_priority);
    }

    if (o.selection_tools && o.selection_tools->first.render && *o.selection_tools->first.render) {
        auto const& render = *o.selection_tools->first.render;
        auto built = [&](selection_tools::Placement placement) {
            return measured(selection_tools::entering(render(placement, window, app), app.reduced_motion), fit);
        };
        auto [element, size] = built(selection_tools::Placement::Above);
        overlays::Placed const placed = overlays::place_selection_tools(
            o.selection_tools->second, size,
            [&] {
                auto below = built(selection_tools::Placement::Below);
                element = std::move(below.first);
                return below.second;
            },
            viewport, rem);
        window.defer_draw(std::move(element), placed.origin, overlays::tools_priority);
    }

    if (o.proposal_tools) {
        caret_tools::CaretSpot const spot = o.proposal_tools->second;
        auto [element, size] = measured(inside((*o.proposal_tools->first)(spot, window, app)), fit);
        window.defer_draw(std::move(element), overlays::place_at_point(spot.caret.origin, size, viewport, rem),
                          overlays::caret_tools_priority);
    }

    if (o.caret_tools && o.caret_tools->first.render && *o.caret_tools->first.render) {
        caret_tools::CaretSpot const spot = o.caret_tools->second;
        // The trigger positions its content relative to the caret bar itself.
        auto [element, size] = measured(inside((*o.caret_tools->first.render)(spot, window, app)), fit);
        window.defer_draw(std::move(element), spot.caret.origin, overlays::caret_tools_priority);
    }

    if (!o.markers.empty()) {
        float const margin = column.x - bounds.left().value;
        bool const compact = margin < 12.0f * rem;
        float const widest = std::min(margin - 2.75f * rem, 12.0f * rem);
        vorn::Size<vorn::AvailableSpace> const marker_fit{vorn::AvailableSpace::max_content(),
                                                          vorn::AvailableSpace::min_content()};
        std::optional<float> previous_bottom;
        for (auto const& [top, index] : o.markers) {
            Editor const& e = editor_.read(app);
            if (index >= e.margin_markers.size()) {
                continue;
            }
            margin_markers::KeptMarker const& kept = e.margin_markers[index];
            auto [element, size] = measured(inside(margin_markers::render_marker(editor_.downgrade(), index, kept.label,
                                                                                 kept.focus, compact, widest, window, app)),
                                            marker_fit);
            float const y = previous_bottom ? std::max(top, *previous_bottom) : top;
            float const x = column.x - rem - size.width.value;
            window.defer_draw(std::move(element), {px(std::round(x)), px(std::round(y))}, overlays::markers_priority);
            previous_bottom = y + size.height.value;
        }
    }
}

void range_bounds(std::span<frame::PlacedBlock const> placed, blocks::Blocks const& blocks, document::Position from,
                  document::Position to, Rects8& out)
{
    // Code units past the text count as its end, so a range may run on into the next block.
    auto byte_of = [](std::string_view text, std::uint64_t units) {
        std::size_t i = 0;
        std::uint64_t seen = 0;
        while (i < text.size() && seen < units) {
            seen += document::utf16::char_units(static_cast<unsigned char>(text[i]));
            document::utf16::decode(text, i);
        }
        return i;
    };
    for (frame::PlacedBlock const& block : placed) {
        if (block.index >= blocks.size() || !block.layout) {
            continue;
        }
        blocks::Block const& b = blocks[block.index];
        document::Position const start = b.start;
        document::Position const end = b.text_end();
        if (start > to || end < from) {
            continue;
        }
        std::string_view const text = b.text.view();
        TextIndex const a(byte_of(text, std::max(from, start) - start));
        TextIndex const z(byte_of(text, std::min(to, end) - start));
        bool const continues = end < to;
        for (layout::Box const& box : block.layout->bounds_of(block.layout->to_layout(a), block.layout->to_layout(z), continues)) {
            out.push_back(moved(box, block.text_origin));
        }
    }
}

}  // namespace editor::element
