// The editor's element: its layout and the prepaint that places the visible blocks.

#include "editor/element.h"

#include <algorithm>
#include <cmath>

#include "document/utf16.h"
#include "editor/accessible_state.h"
#include "editor/accessible_text.h"
#include "editor/action_handlers.h"
#include "editor/appearance.h"
#include "editor/drawn.h"
#include "editor/element_scroll.h"
#include "editor/measured_view.h"
#include "editor/overlays.h"
#include "editor/scrollbar.h"
#include "editor/selection_drag.h"
#include "theme/easing.h"
#include "theme/theme.h"
#include "ui/focus.h"
#include "vorn/elements/clipped.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace editor {

vorn::AnyElement Editor::render(vorn::Window& window, vorn::Context<Editor>& cx)
{
    vorn::Div root = vorn::div()
                         .id("editor")
                         .key_context("Editor")
                         .track_focus(focus_handle())
                         .role(vorn::A11yRole::MultilineTextInput)
                         .aria_label(util::SharedString("Manuscript"))
                         .size_full()
                         .cursor_default();
    // F6 lands on the page itself, as on the sidebar and the side panel beside it.
    ui::mark_region(focus_handle(), cx);
    if (window.a11y.building()) {
        std::shared_ptr<vorn::A11yText const> const& text = accessible_->read(blocks(), revision_);
        root = std::move(root).aria([&](vorn::AriaProperties& aria) {
            aria.text = text;
            aria.text_layout = accessible_->layout(document().root(), window.scale_factor());
            aria.text_selection = accessible::selection_of(blocks(), *text, selection().anchor, selection().head);
        });
    }
    root = actions::handle_blocks(actions::handle_editing(actions::handle_navigation(std::move(root), cx), cx), cx);
    if (!selection().empty() && !drag_select()) {
        auto drag = std::make_shared<selection_drag::SelectionDrag>(
            selection_drag::SelectionDrag{quoting(), cx.weak_entity(), selection().anchor, selection().head});
        root = std::move(root).on_drag(std::move(drag), &selection_drag::preview);
    }
    using selection_drag::SelectionDrag;
    root = std::move(root)
               .on_drag_move<SelectionDrag>(cx.listener<vorn::DragMoveEvent<SelectionDrag>>(
                   [](Editor& e, vorn::DragMoveEvent<SelectionDrag> const& event, vorn::Window&, vorn::Context<Editor>& cx) {
                       e.drag_moved(event, cx);
                   }))
               .on_drop<SelectionDrag>(cx.listener<SelectionDrag>(
                   [](Editor& e, SelectionDrag const& drag, vorn::Window& window, vorn::Context<Editor>& cx) {
                       e.drop_selection(drag, window, cx);
                   }));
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

namespace {

// Where the header and the corner sit: the header 2 rem below the page's top with 1.5 rem before
// block 0's own space above; the corner tucked into the page's top right.
constexpr float header_top_rem = 2.0f;
constexpr float header_gap_rem = 1.5f;
constexpr float corner_right_rem = 0.375f;
constexpr float corner_top_rem = 0.75f;

// How the view follows the companion's ink head: it keeps a quarter of the view (within these
// bounds) below the head and a strip above it, closing a quarter of the distance each frame.
constexpr float draft_margin_share = 0.25f;
constexpr float draft_margin_least = 96.0f;
constexpr float draft_margin_most = 240.0f;
constexpr float draft_top_margin = 48.0f;
constexpr float draft_follow_share = 0.25f;

// The selection toolbar may live this far above and below the selection.
constexpr float toolbar_zone_reach = 48.0f;

// Highlights grow past the text by a share of its size: a proposal by an eighth, an emphasized
// range by a tenth.
constexpr float proposal_grow_share = 1.0f / 8.0f;
constexpr float emphasis_grow_share = 0.1f;

// A quote's bar, and the indents of the containers as placement lays them out: a quote by the
// column's rem and the bar, a list by one and a half text sizes.
constexpr float quote_bar_width = 2.0f;
constexpr float list_indent_share = 1.5f;

// The scrollbar's thumb is drawn an eighth of a rem inside its track on either side.
constexpr float thumb_inset_rem = 1.0f / 8.0f;

}  // namespace

// One frame's prepaint as its steps, in the order they run. The first part lays the page out and
// hands the editor what it keeps of the frame; the rest only reads the editor and gathers what
// paint draws and what floats above the page.
class PagePrepaint {
public:
    PagePrepaint(vorn::Entity<Editor>& editor, vorn::Bounds<vorn::Pixels> bounds, vorn::Window& window, vorn::App& app)
        : editor_(editor),
          bounds_(bounds),
          window_(window),
          app_(app),
          palette_(theme::ActiveTheme::theme(app).palette()),
          rem_(window.rem_size().value),
          reduced_(app.reduced_motion),
          top_(bounds.top().value),
          bottom_(bounds.bottom().value),
          view_(bounds.size.height.value)
    {
    }

    Prepainted run()
    {
        insert_hitbox();
        measure_header();
        editor_.update(app_, [&](Editor& e, vorn::Context<Editor>& cx) {
            ScrollRequests requests = e.take_scroll_requests();
            anchor_ = e.scroll_anchor();
            scroll_to_fraction(e, requests.to_fraction);
            settle_and_place(e);
            reveal(e, requests.reveal);
            keep_in_view(e, requests.keep_in_view);
            follow_draft(e);
            build_frame(e);
            out_.kept_text = e.kept_text();
            draw_selection(e);
            focused_ = window_.focused() == e.focus_handle().id() && window_.active;
            caret_tools_spot_ = caret_tools_spot(e);
            e.take_drawn(Drawn{top_inset_, anchor_, keep_again_, frame_, out_.selection, toolbar_zone_, caret_tools_spot_.has_value()},
                         cx);
        });
        Editor const& e = editor_.read(app_);
        request_tint_frames(e);
        position_header_and_corner();
        draw_scrollbar(e);
        out_.selection_color = focused_ ? palette_.selection : palette_.row_hover;
        draw_matches(e);
        if (e.passage()) {
            range_bounds(frame_->placed, e.blocks(), e.passage()->from, e.passage()->to, out_.passage);
        }
        if (e.companion_mark()) {
            range_bounds(frame_->placed, e.blocks(), e.companion_mark()->from, e.companion_mark()->to, out_.companion_mark);
            out_.companion_highlight = e.companion_mark()->highlight;
        }
        draw_proposal(e);
        draw_quote_bars(e);
        draw_emphasis(e);
        draw_annotations(e);
        anchor_selection_tools(e);
        anchor_passage_card(e);
        anchor_caret_and_tools(e);
        anchor_annotation_card(e);
        anchor_margin_markers(e);
        prepaint_header_and_corner();
        return std::move(out_);
    }

    frame::Column const& column() const { return column_; }
    Overlays& overlays() { return overlays_; }
    bool& wants_frame() { return wants_frame_; }

private:
    vorn::Instant now() const { return app_.background_executor().now(); }

    void insert_hitbox()
    {
        out_.hitbox = window_.input() ? window_.input()->insert_hitbox(bounds_, window_.content_mask().bounds,
                                                                       vorn::HitboxBehaviour::Normal)
                                      : vorn::Hitbox{0, bounds_, window_.content_mask().bounds, vorn::HitboxBehaviour::Normal};
    }

    // The header's height places the page, wherever it is scrolled to; the header is drawn at the
    // end, where the page put it.
    void measure_header()
    {
        Editor const& e = editor_.read(app_);
        header_ = e.header();
        corner_ = e.corner();
        column_ = e.column(bounds_.left().value, bounds_.size.width.value, window_, app_);
        if (header_) {
            if (auto const size = header_->size(header_space(), window_, app_)) {
                top_inset_ = size->height.value + header_gap_rem * rem_;
            }
        }
    }

    vorn::Size<vorn::AvailableSpace> header_space() const
    {
        return {vorn::AvailableSpace::definite(px(column_.width)), vorn::AvailableSpace::min_content()};
    }

    // ---- laying the page out: the scroll requests answered, the blocks placed, the frame made ----

    // A scrollbar drag asked for a fraction of the page.
    void scroll_to_fraction(Editor& e, std::optional<float> fraction)
    {
        if (!fraction) {
            return;
        }
        FractionAt const at = at_fraction(*fraction, e.blocks().size());
        auto const alone = e.place_block(at.block, column_, 0.0f, top_inset_, window_, app_);
        anchor_ = {at.block, at.within * (alone ? alone->extent() : 0.0f)};
    }

    void settle_and_place(Editor& e)
    {
        anchor_ = e.settle_scroll(anchor_, column_, bounds_, top_inset_, window_, app_);
        placed_ = e.place(anchor_, column_, top_, view_, top_inset_, window_, app_);
    }

    // The head of a new selection comes into view.
    void reveal(Editor& e, std::optional<document::Position> position)
    {
        if (!position) {
            return;
        }
        if (auto row = e.row_at(*position, placed_, column_, top_inset_, window_, app_)) {
            if (auto anchor = element::reveal(*row, anchor_, top_, bottom_)) {
                anchor_ = *anchor;
                settle_and_place(e);
            }
        }
    }

    // A found position is scrolled to, over several frames unless motion is reduced.
    void keep_in_view(Editor& e, KeepInView const& request)
    {
        if (request.state == KeepInView::State::None) {
            return;
        }
        if (auto row = e.row_at(request.position, placed_, column_, top_inset_, window_, app_)) {
            KeepStep const step = element::keep_in_view(request, *row, anchor_, top_, bottom_, reduced_);
            if (step.moved) {
                anchor_ = step.anchor;
                if (step.again) {
                    keep_again_ = *step.again;
                    wants_frame_ = true;
                }
                settle_and_place(e);
            }
        }
    }

    // While the companion's draft is being typed, frames keep coming and, when the draft asks to
    // be followed, the view keeps its ink head in sight.
    void follow_draft(Editor& e)
    {
        if (!e.draft() || e.draft()->parts.empty()) {
            return;
        }
        vorn::Instant const t = now();
        bool typing = false;
        for (auto const& part : e.draft()->parts) {
            if (part.arrivals.times.empty()) {
                continue;
            }
            vorn::Instant last = part.arrivals.times.back().at;
            if (!reduced_) {
                if (auto until = part.arrivals.type_until(std::nullopt).last_step) {
                    last = std::max(last, *until);
                }
            }
            typing |= last > t;
        }
        wants_frame_ |= typing;
        if (!typing || !e.draft()->reveal) {
            return;
        }
        // The lowest head still typing among the placed blocks.
        std::optional<frame::DraftHead> head;
        for (frame::PlacedBlock const& block : placed_) {
            if (block.draft && (!head || block.draft->head.status >= head->status)) {
                head = block.draft->head;
            }
        }
        if (!head) {
            return;
        }
        float const margin = std::clamp(draft_margin_share * view_, draft_margin_least, draft_margin_most);
        float d = 0.0f;
        if (head->y + head->height > bottom_ - margin) {
            d = (head->y + head->height) - (bottom_ - margin);
        } else if (head->y < top_ + draft_top_margin) {
            d = head->y - (top_ + draft_top_margin);
        }
        if (d != 0.0f) {
            float const k = reduced_ ? 1.0f : draft_follow_share;
            anchor_.offset += std::copysign(std::max(std::fabs(d) * k, 1.0f), d);
            settle_and_place(e);
        }
    }

    void build_frame(Editor const& e)
    {
        auto shared = std::make_shared<frame::Frame>();
        if (!placed_.empty() && e.blocks().size() == 1 && !e.blocks()[0].is_scene_break() && e.blocks()[0].text.empty()) {
            shared->placeholder = placement::shape_line(util::SharedString("Write your story here..."),
                                                        placed_.front().style, palette_.placeholder,
                                                        window_.window_text_system());
        }
        shared->scrollbar = scrollbar::measure(placed_, e.blocks().size(), bounds_, rem_);
        shared->placed = std::move(placed_);
        shared->bounds = bounds_;
        shared->column = column_;
        frame_ = shared;
        out_.frame = std::move(shared);
    }

    // The selection's rectangles, and while the page is quoted from, the zone around them where
    // the selection toolbar lives.
    void draw_selection(Editor const& e)
    {
        if (!e.selection().empty()) {
            range_bounds(frame_->placed, e.blocks(), std::min(e.selection().anchor, e.selection().head),
                         std::max(e.selection().anchor, e.selection().head), out_.selection);
        }
        if (out_.selection.empty() || !e.quoting()) {
            return;
        }
        float const left = std::max(bounds_.left().value, column_.x);
        float const right = std::min(bounds_.right().value, column_.x + column_.width);
        float const zone_top = std::max(top_, out_.selection.front().top().value - toolbar_zone_reach);
        float const zone_bottom = std::min(bottom_, out_.selection.back().bottom().value + toolbar_zone_reach);
        toolbar_zone_ = vorn::Bounds<vorn::Pixels>{
            {px(left), px(zone_top)}, {px(std::max(right - left, 0.0f)), px(std::max(zone_bottom - zone_top, 0.0f))}};
    }

    // ---- what paint draws, read from the editor as the page was laid out ----

    // Tints that change over time: the check scan's sweep and fresh ink fading.
    void request_tint_frames(Editor const& e)
    {
        if (reduced_) {
            return;
        }
        if (e.scan()) {
            wants_frame_ = true;
            return;
        }
        vorn::Instant const t = now();
        for (fresh_ink::Batch const& batch : e.fresh_ink().batches) {
            wants_frame_ |= t >= batch.written + fresh_ink::hold && t < batch.written + fresh_ink::hold + fresh_ink::fade;
        }
    }

    // The header and the corner scroll with block 0 and are left out once it has scrolled away.
    void position_header_and_corner()
    {
        if (anchor_.block == 0) {
            header_y_ = top_ - anchor_.offset + header_top_rem * rem_;
            corner_y_ = top_ - anchor_.offset;
        }
    }

    void draw_scrollbar(Editor const& e)
    {
        std::optional<vorn::Instant> const shown_at = e.scrollbar_shown_at();
        bool const held = e.scrollbar_grab() || e.scrollbar_hovered();
        float const a = scrollbar::alpha(shown_at, held, now(), reduced_);
        wants_frame_ |= scrollbar::fading(shown_at, held, now(), reduced_);
        frame::Frame const& f = *frame_;
        if (!f.scrollbar.shown) {
            return;
        }
        vorn::Hsla color = e.scrollbar_grab() ? palette_.text_muted : palette_.icon;
        color.a *= std::clamp(a, 0.0f, 1.0f);
        vorn::Hitbox hitbox = window_.input() ? window_.input()->insert_hitbox(f.scrollbar.track, window_.content_mask().bounds,
                                                                               vorn::HitboxBehaviour::BlocksMouse)
                                              : vorn::Hitbox{};
        vorn::Bounds<vorn::Pixels> const& t = f.scrollbar.thumb;
        float const inset = thumb_inset_rem * rem_;
        out_.scrollbar = Scrollbar{hitbox, {{t.origin.x + px(inset), t.origin.y}, {t.size.width - px(2.0f * inset), t.size.height}}, color};
    }

    // The find's matches among the placed blocks.
    void draw_matches(Editor const& e)
    {
        frame::Frame const& f = *frame_;
        if (!e.find_matches() || f.placed.empty()) {
            return;
        }
        document::Position const from = e.blocks()[f.placed.front().index].start;
        document::Position const to = e.blocks()[f.placed.back().index].text_end();
        auto const& matches = e.find_matches()->matches;
        auto it = std::ranges::lower_bound(matches, from, {}, [](document::Range const& r) { return r.to; });
        for (; it != matches.end() && it->from <= to; ++it) {
            bool const current = static_cast<std::size_t>(it - matches.begin()) == e.find_matches()->current;
            range_bounds(f.placed, e.blocks(), it->from, it->to, current ? out_.current_match : out_.matches);
        }
    }

    // The inline proposal's colour and highlight, in the block's own text or in paragraphs of
    // its own below it; its end is where the proposal's tools sit.
    void draw_proposal(Editor const& e)
    {
        bool moving = false;
        out_.proposal_color = proposal_colour(e.proposal() ? &*e.proposal() : nullptr, palette_, now(), reduced_, moving);
        wants_frame_ |= moving;
        for (frame::PlacedBlock const& block : frame_->placed) {
            if (!block.proposal || !block.layout) {
                continue;
            }
            float const grow = block.style.size * proposal_grow_share;
            if (block.proposal->spliced) {
                auto const [from, to] = *block.proposal->spliced;
                for (layout::Box const& box : block.layout->bounds_of(from, to, false)) {
                    out_.proposal.push_back(grown(moved(box, block.text_origin), grow));
                }
                layout::GlyphEdge const end = block.layout->glyph_edge(block.layout->to_text(to));
                out_.proposal_end = vorn::Point<vorn::Pixels>{block.text_origin.x + px(end.x), block.text_origin.y + px(end.y)};
            }
            for (frame::ParagraphBelow const& below : block.proposal->paragraphs) {
                std::size_t total = 0;
                for (auto const& line : below.layout->lines) {
                    total += line.len() + 1;
                }
                LayoutIndex const end(total > 0 ? total - 1 : 0);
                for (layout::Box const& box : below.layout->bounds_of(LayoutIndex(0), end, false)) {
                    out_.proposal.push_back(grown(moved(box, below.origin), grow));
                }
                layout::GlyphEdge const edge = below.layout->glyph_edge(below.layout->to_text(end));
                out_.proposal_end = vorn::Point<vorn::Pixels>{below.origin.x + px(edge.x), below.origin.y + px(edge.y)};
            }
        }
    }

    // A bar beside each quote a placed block is in, joined to the previous block's bar when that
    // block is in the same quote.
    void draw_quote_bars(Editor const& e)
    {
        frame::Frame const& f = *frame_;
        for (frame::PlacedBlock const& block : f.placed) {
            if (block.index >= e.blocks().size()) {
                continue;
            }
            blocks::Block const& b = e.blocks()[block.index];
            frame::PlacedBlock const* previous = block.index > 0 ? f.placed_block(block.index - 1) : nullptr;
            float x = column_.x;
            for (blocks::Container const& container : b.containers) {
                if (container.kind != blocks::Container::Kind::Quote) {
                    x += list_indent_share * column_.text_size;
                    continue;
                }
                bool joined = false;
                if (previous && previous->index < e.blocks().size()) {
                    for (blocks::Container const& c : e.blocks()[previous->index].containers) {
                        joined |= c == container;
                    }
                }
                float const bar_top = block.bounds.top().value - (joined ? block.space_above : 0.0f);
                out_.quote_bars.push_back({{px(x), px(bar_top)}, {px(quote_bar_width), px(block.bounds.bottom().value - bar_top)}});
                x += column_.rem + quote_bar_width;
            }
        }
    }

    // The range pointed at: the hovered margin marker's, else the focused one's, else the
    // companion's preview target.
    void draw_emphasis(Editor const& e)
    {
        std::optional<document::Range> emphasized;
        if (e.hovered_marker() && *e.hovered_marker() < e.margin_markers().size()) {
            auto const& marker = e.margin_markers()[*e.hovered_marker()];
            emphasized = document::Range{marker.start, marker.end};
        } else {
            for (auto const& marker : e.margin_markers()) {
                if (window_.focused() == marker.focus.id()) {
                    emphasized = document::Range{marker.start, marker.end};
                }
            }
            if (!emphasized && e.preview_target()) {
                emphasized = document::Range{e.preview_target()->from, e.preview_target()->to};
            }
        }
        if (!emphasized) {
            return;
        }
        for (frame::PlacedBlock const& block : frame_->placed) {
            Rects8 rects;
            range_bounds(std::span(&block, 1), e.blocks(), emphasized->from, emphasized->to, rects);
            for (auto const& r : rects) {
                out_.emphasis.push_back(grown(r, emphasis_grow_share * block.style.size));
            }
        }
    }

    void draw_annotations(Editor const& e)
    {
        if (!e.annotations_shown()) {
            return;
        }
        for (annotation::Annotation const& a : e.annotations()) {
            annotation::DrawnAnnotation drawn{{}, a.id, a.kind, e.open_annotation() == a.id};
            for (frame::PlacedBlock const& block : frame_->placed) {
                for (layout::GlyphBox box : annotation::text_boxes(e.blocks(), block, {a.start, a.end})) {
                    box.x += block.text_origin.x.value;
                    box.y += block.text_origin.y.value;
                    box.baseline += block.text_origin.y.value;
                    drawn.boxes.push_back(box);
                }
            }
            if (!drawn.boxes.empty()) {
                out_.annotations.push_back(std::move(drawn));
            }
        }
    }

    // ---- what floats above the page, and where each is anchored ----

    bool menu_closed(Editor const& e) const { return std::holds_alternative<context_menu::Closed>(e.context_menu()); }

    // The writing tools over the selection's first row, while the page or the tools have focus.
    void anchor_selection_tools(Editor const& e)
    {
        if (!e.selection_tools() || e.framing() || e.selection().empty() || e.drag_select() || !menu_closed(e) ||
            !(focused_ || window_.focused() == e.selection_tools()->focus.id())) {
            return;
        }
        frame::Frame const& f = *frame_;
        document::Position const from = std::min(e.selection().anchor, e.selection().head);
        document::Position const to = std::max(e.selection().anchor, e.selection().head);
        std::optional<vorn::Bounds<vorn::Pixels>> anchor = f.caret_bounds(e.blocks(), from);
        if (anchor) {
            auto const end = f.caret_bounds(e.blocks(), to);
            if (end && end->top() == anchor->top() && end->left() > anchor->left()) {
                anchor->size.width = end->left() - anchor->left();
            }
        } else if (!out_.selection.empty()) {
            anchor = out_.selection.front();
        }
        if (anchor && anchor->intersects(bounds_)) {
            overlays_.selection_tools.emplace(*e.selection_tools(), *anchor);
        }
    }

    // The held passage's card beside its rectangles, or beside a line across the column at the
    // side where the passage lies off the placed blocks.
    void anchor_passage_card(Editor const& e)
    {
        if (!e.passage() || !e.passage()->card || !*e.passage()->card) {
            return;
        }
        frame::Frame const& f = *frame_;
        vorn::Bounds<vorn::Pixels> anchor;
        if (!out_.passage.empty()) {
            anchor = out_.passage.front();
            for (vorn::Bounds<vorn::Pixels> const& r : out_.passage) {
                anchor = union_of(anchor, r);
            }
        } else {
            bool const before = f.placed.empty() || e.passage()->from < e.blocks()[f.placed.front().index].start;
            anchor = {{px(column_.x), px(before ? top_ : bottom_)}, {px(column_.width), px(0)}};
        }
        overlays_.passage_card =
            passage::ShownCard{e.passage()->card, e.passage()->entered, anchor, column_.x + column_.width, bounds_.right().value};
    }

    // The caret tools' own popups (the continuation's intents menu) take the focus inside them, and
    // must not vanish for it.
    bool within_caret_tools(Editor const& e) const
    {
        vorn::WindowInput const* input = window_.input();
        return input != nullptr && input->contains_focused(e.caret_tools()->focus.id(), app_);
    }

    // Where the caret's tools stand in for the caret this frame: at a caret, while the page or
    // the tools have focus; none when the caret shows. Decided before the frame is handed to the
    // editor, which keeps it with the frame for the caret's blink.
    std::optional<vorn::Bounds<vorn::Pixels>> caret_tools_spot(Editor const& e) const
    {
        if (!e.caret_tools() || e.framing() || !e.selection().empty() || !menu_closed(e) ||
            !(focused_ || window_.focused() == e.caret_tools()->focus.id() || within_caret_tools(e))) {
            return std::nullopt;
        }
        return frame_->caret_bar(e.blocks(), e.selection().head);
    }

    // The proposal's tools at its end; the caret tools, else the caret itself, at a caret; the
    // drop caret while a dragged selection is over the page.
    void anchor_caret_and_tools(Editor const& e)
    {
        frame::Frame const& f = *frame_;
        if (e.proposal() && e.proposal()->actions && *e.proposal()->actions && out_.proposal_end) {
            overlays_.proposal_tools.emplace(e.proposal()->actions,
                                             caret_tools::CaretSpot{{*out_.proposal_end, {px(2), px(0)}}, bounds_});
        }
        if (caret_tools_spot_) {
            overlays_.caret_tools.emplace(*e.caret_tools(), caret_tools::CaretSpot{*caret_tools_spot_, bounds_});
        }
        if (!caret_tools_spot_ && focused_ && e.caret().active && e.caret().visible && e.selection().empty()) {
            if (auto bar = f.caret_bar(e.blocks(), e.selection().head)) {
                auto const index = e.blocks().holding(e.selection().head);
                if (frame::PlacedBlock const* block = index ? f.placed_block(*index) : nullptr) {
                    out_.caret = std::pair{*bar, block->style.color};
                }
            }
        }
        // Only while a drag is under way: a drop elsewhere leaves no stale caret behind.
        if (e.drop_position() && app_.active_drag) {
            if (auto bar = f.caret_bounds(e.blocks(), *e.drop_position())) {
                out_.drop_caret = vorn::Bounds<vorn::Pixels>{bar->origin, {px(1), bar->size.height}};
            }
        }
    }

    // The open annotation's card beside its text. What the card kept of the last frame is forgotten
    // as the editor takes this one (`take_drawn`).
    void anchor_annotation_card(Editor const& e)
    {
        if (!e.annotation_card()) {
            return;
        }
        auto const open = std::ranges::find_if(out_.annotations, [](auto const& a) { return a.open; });
        if (open != out_.annotations.end()) {
            vorn::Bounds<vorn::Pixels> anchor{{px(open->boxes[0].x), px(open->boxes[0].y)},
                                              {px(open->boxes[0].width), px(open->boxes[0].height)}};
            for (layout::GlyphBox const& b : open->boxes) {
                anchor = union_of(anchor, {{px(b.x), px(b.y)}, {px(b.width), px(b.height)}});
            }
            overlays_.annotation_card = Overlays::Card{*e.annotation_card(), open->id, anchor};
        }
    }

    // Each margin marker at the top of the row where its passage starts, top to bottom.
    void anchor_margin_markers(Editor const& e)
    {
        frame::Frame const& f = *frame_;
        for (std::size_t i = 0; i < e.margin_markers().size(); ++i) {
            auto const index = e.blocks().holding(e.margin_markers()[i].start);
            frame::PlacedBlock const* block = index ? f.placed_block(*index) : nullptr;
            auto const byte = index ? e.blocks()[*index].index_of(e.margin_markers()[i].start) : std::nullopt;
            if (block && block->layout && byte) {
                layout::DrawnPoint const at = block->layout->drawn_point(block->layout->to_layout(*byte));
                overlays_.markers.emplace_back(block->text_origin.y.value + at.y, i);
            }
        }
        std::ranges::stable_sort(overlays_.markers, {}, [](auto const& m) { return m.first; });
    }

    // ---- the header and the corner, prepainted where the page put them ----

    void prepaint_header_and_corner()
    {
        auto const mask = vorn::ContentMask<vorn::Pixels>{bounds_};
        if (header_y_ && header_) {
            if (auto header = header_->element()) {
                window_.with_content_mask(mask, [&] { (void)header->prepaint_as_root({px(column_.x), px(*header_y_)}, header_space(), window_, app_); });
                out_.header = std::move(header);
            }
        }
        if (!corner_) {
            return;
        }
        // Off screen the corner is not read: what it shows may change meanwhile unseen.
        if (!corner_y_) {
            corner_->forget();
            return;
        }
        vorn::Size<vorn::AvailableSpace> const fit{vorn::AvailableSpace::min_content(), vorn::AvailableSpace::min_content()};
        auto const size = corner_->size(fit, window_, app_);
        auto corner = corner_->element();
        if (!size || !corner) {
            return;
        }
        // Right-aligned with its measured width.
        window_.with_content_mask(mask, [&] {
            (void)corner->prepaint_as_root({px(bounds_.right().value - corner_right_rem * rem_ - size->width.value),
                                            px(*corner_y_ + corner_top_rem * rem_)},
                                           fit, window_, app_);
        });
        out_.corner = std::move(corner);
    }

    vorn::Entity<Editor>& editor_;
    vorn::Bounds<vorn::Pixels> const bounds_;
    vorn::Window& window_;
    vorn::App& app_;
    theme::Palette const& palette_;
    float const rem_;
    bool const reduced_;
    float const top_;
    float const bottom_;
    float const view_;

    measured_view::MeasuredView* header_ = nullptr;
    measured_view::MeasuredView* corner_ = nullptr;
    frame::Column column_;
    float top_inset_ = 0.0f;
    frame::ScrollAnchor anchor_;
    std::vector<frame::PlacedBlock> placed_;
    KeepInView keep_again_;
    std::shared_ptr<frame::Frame const> frame_;
    std::optional<vorn::Bounds<vorn::Pixels>> toolbar_zone_;
    bool focused_ = false;
    std::optional<float> header_y_;
    std::optional<float> corner_y_;
    bool wants_frame_ = false;
    Prepainted out_;
    Overlays overlays_;
    std::optional<vorn::Bounds<vorn::Pixels>> caret_tools_spot_;
};

Prepainted EditorElement::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                                   vorn::Window& window, vorn::App& app)
{
    PagePrepaint steps(editor_, bounds, window, app);
    Prepainted out = steps.run();
    place_overlays(steps.overlays(), bounds, steps.column(), window, app, steps.wants_frame());
    if (steps.wants_frame()) {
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
        // A layer: the caret's pulse draws the caret's tools again, not the page. The trigger
        // positions its content relative to the caret bar itself.
        window.defer_layer(
            [render = o.caret_tools->first.render, spot, bounds, fit](vorn::Window& window, vorn::App& app) {
                vorn::AnyElement element = vorn::into_any_element(vorn::Clipped((*render)(spot, window, app), bounds));
                (void)element.layout_as_root(fit, window, app);
                return element;
            },
            spot.caret.origin, overlays::caret_tools_priority);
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
            if (index >= e.margin_markers().size()) {
                continue;
            }
            margin_markers::KeptMarker const& kept = e.margin_markers()[index];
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
