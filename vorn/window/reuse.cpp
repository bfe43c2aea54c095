// Reusing ranges of the last frame's prepaint and paint for views that did not change.

#include <utility>

#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace vorn {

namespace {

// Checks the half-open range [start, end) against a list of `length` elements and stops the
// program if it does not fit. An empty range at the very end passes: for length 5, (3, 5) and (5,
// 5) are fine, while (3, 6) and (4, 3) are fatal.
void check_range(std::size_t start, std::size_t end, std::size_t length)
{
    if (start > end) {
        util::fatal(fmt::format("slice index starts at {} but ends at {}", start, end));
    }
    if (end > length) {
        util::fatal(fmt::format("range end index {} out of range for slice of length {}", end, length));
    }
}

template <typename T>
void append_copies(std::vector<T>& to, std::vector<T> const& from, std::size_t start, std::size_t end)
{
    // Must come before the iterators are formed, as stepping outside the vector is undefined. `to`
    // and `from` have to be different vectors, since `insert` may not take a range of its own
    // target.
    check_range(start, end, from.size());
    to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(start), from.begin() + static_cast<std::ptrdiff_t>(end));
}

// Moves what owns callbacks, so nothing that owns one is cloned; the slots left behind belong to
// the frame on screen, which is cleared once the new frame replaces it.
template <typename T>
void append_moved(std::vector<T>& to, std::vector<T>& from, std::size_t start, std::size_t end)
{
    // Each slot is swapped for an empty value and not erased, so `from` keeps its length and
    // ranges that other views hold into it still find their elements. A range can be moved only
    // once: a second time it yields empty values.
    check_range(start, end, from.size());
    for (std::size_t i = start; i < end; ++i) {
        to.push_back(std::exchange(from[i], T{}));
    }
}

// A record whose output has moved `by` since it was recorded. Moved again, it moves on from there,
// so a row scrolled frame after frame keeps one wrapper, not one a frame.
struct MovedRecord {
    // The record as it was first made; `moved` never wraps one wrapper in another.
    std::shared_ptr<PrepaintRecord const> record;
    // The sum of the shifts so far, added to whatever shift a call passes.
    Point<Pixels> by;
    void operator()(Point<Pixels> shift, Window& window, App& app) const { (*record)(shift + by, window, app); }
};

// Returns a new record and leaves the given one alone, because the frame on screen shares it. A
// record wrapped with a `by` of (0, -10) and moved by (0, -5) comes back as one wrapper with (0,
// -15) around the same inner record.
std::shared_ptr<PrepaintRecord const> moved(std::shared_ptr<PrepaintRecord const> const& record, Point<Pixels> by)
{
    // `target` gives null unless the function holds exactly a `MovedRecord`, which is how an
    // already moved record is told from a first one.
    if (MovedRecord const* before = record->target<MovedRecord>()) {
        return std::make_shared<PrepaintRecord const>(MovedRecord{before->record, before->by + by});
    }
    return std::make_shared<PrepaintRecord const>(MovedRecord{record, by});
}

// Shared edges count as inside: 4..7 lies within 4..9, and 4..10 does not. Whether `start` comes
// before `end` is not tested here.
bool within(std::size_t start, std::size_t end, std::size_t outer_start, std::size_t outer_end)
{
    return start >= outer_start && end <= outer_end;
}

// A range with neither end set has no layouts to copy and so lies within anything. With just one
// end set, or with the outer range incomplete, the answer is no. Line indices are compared only
// once the font generations match.
bool within(std::optional<LineLayoutIndex> const& start, std::optional<LineLayoutIndex> const& end,
            std::optional<LineLayoutIndex> const& outer_start, std::optional<LineLayoutIndex> const& outer_end)
{
    if (!start || !end || !outer_start || !outer_end) {
        return !start && !end;
    }
    return start->font_generation == outer_start->font_generation && end->font_generation == outer_end->font_generation &&
           within(start->lines_index, end->lines_index, outer_start->lines_index, outer_end->lines_index) &&
           within(start->wrapped_lines_index, end->wrapped_lines_index, outer_start->wrapped_lines_index,
                  outer_end->wrapped_lines_index);
}

// Whether every one of the index's `fields` lies in `outer`'s.
template <typename Index, typename... Fields>
bool within(IndexRange<Index> const& range, IndexRange<Index> const& outer, Fields... fields)
{
    // Each field is a member pointer, and its type picks the overload above: plain positions or
    // optional layout indices. The fold stops at the first field that falls outside.
    return (within(range.start.*fields, range.end.*fields, outer.start.*fields, outer.end.*fields) && ...);
}

bool within(PrepaintRange const& range, PrepaintRange const& outer)
{
    using I = PrepaintStateIndex;
    // These are the fields `prepaint_index` fills. One added there has to be listed here too, or a
    // range could reach outside the root's output in that field unnoticed.
    return within(range, outer, &I::hitboxes, &I::tooltip_requests, &I::deferred_draws, &I::dispatch_tree,
                  &I::accessed_element_states, &I::records, &I::line_layout);
}

bool within(PaintRange const& range, PaintRange const& outer)
{
    using I = PaintIndex;
    // Has to keep step with `paint_index` in the same way.
    return within(range, outer, &I::scene, &I::mouse_listeners, &I::cursor_styles, &I::accessed_element_states,
                  &I::tab_handles, &I::input_handlers, &I::window_control_hitboxes, &I::line_layout);
}

}  // namespace

// A frame that copies the root in place leaves every index inside the root's output as it was,
// so a view nested in it, which that frame never visited, can still be copied by the ranges it
// took before: the next keystroke after a caret's pulse copies the page's unchanged views rather
// than drawing them afresh. Output outside the root (deferred draws) moves from frame to frame.
bool Window::ranges_index_rendered_frame(std::uint64_t frame, PrepaintRange const& prepaint, PaintRange const& paint) const
{
    // Tested first because the bounds must hold in both cases below, even for ranges taken in the
    // frame on screen.
    if (!ranges_fit_rendered_frame(prepaint, paint)) {
        return false;
    }
    if (frame == rendered_frame_number()) {
        return true;
    }
    // With `since` at 10 and frame 13 on screen, ranges from frames 10, 11 and 12 are accepted if
    // they lie inside the root's own ranges, and those from frame 9 are refused.
    return frame >= kept_root_.since && frame < rendered_frame_number() && within(prepaint, kept_root_.prepaint) &&
           within(paint, kept_root_.paint);
}

// Answers beforehand what `check_range` would stop the program over during the copy, so a caller
// can turn down a stale range. Lists that belong to the input are tested only if the window has
// input, as the copying skips them otherwise.
bool Window::ranges_fit_rendered_frame(PrepaintRange const& prepaint, PaintRange const& paint) const
{
    Frame const& rendered = *rendered_frame_;
    InputFrame const* input = input_ ? &input_->rendered_frame() : nullptr;
    auto fits = [](std::size_t start, std::size_t end, std::size_t length) { return start <= end && end <= length; };
    // Layouts of another font generation are not copied at all.
    auto layouts_fit = [&](std::optional<LineLayoutIndex> const& start, std::optional<LineLayoutIndex> const& end) {
        // Nothing is copied in these cases: `reuse_prepaint` and `reuse_paint` also leave layouts
        // out without a text system or with an end unset.
        if (!window_text_system_ || !start || !end) {
            return true;
        }
        LineLayoutIndex const last = window_text_system_->line_layout_cache().previous_frame_end();
        if (start->font_generation != last.font_generation || end->font_generation != last.font_generation) {
            return true;
        }
        return fits(start->lines_index, end->lines_index, last.lines_index) &&
               fits(start->wrapped_lines_index, end->wrapped_lines_index, last.wrapped_lines_index);
    };
    PrepaintStateIndex const& a = prepaint.start;
    PrepaintStateIndex const& b = prepaint.end;
    PaintIndex const& c = paint.start;
    PaintIndex const& d = paint.end;
    bool const prepaint_fits =
        fits(a.tooltip_requests, b.tooltip_requests, rendered.tooltip_requests.size()) &&
        fits(a.deferred_draws, b.deferred_draws, rendered.deferred_draws.size()) &&
        fits(a.accessed_element_states, b.accessed_element_states, rendered.accessed_element_states.size()) &&
        fits(a.records, b.records, rendered.prepaint_records.size()) && layouts_fit(a.line_layout, b.line_layout) &&
        (!input || (fits(a.hitboxes, b.hitboxes, input->hitboxes.size()) &&
                    fits(a.dispatch_tree, b.dispatch_tree, input->dispatch_tree.len())));
    // `input_handlers` is a counter and not a list, so its range is held against the count itself;
    // tab handles are positions in the tab stops' log.
    bool const paint_fits =
        fits(c.scene, d.scene, rendered.scene.paint_position()) &&
        fits(c.accessed_element_states, d.accessed_element_states, rendered.accessed_element_states.size()) &&
        fits(c.window_control_hitboxes, d.window_control_hitboxes, rendered.window_control_hitboxes.size()) &&
        layouts_fit(c.line_layout, d.line_layout) &&
        (!input || (fits(c.mouse_listeners, d.mouse_listeners, input->mouse_listeners.size()) &&
                    fits(c.cursor_styles, d.cursor_styles, input->cursor_requests.size()) &&
                    fits(c.tab_handles, d.tab_handles, input->tab_stops.log().size()) &&
                    fits(c.input_handlers, d.input_handlers, input->input_handlers)));
    return prepaint_fits && paint_fits;
}

void Window::note_copied_output(EntityId view, bool in_place)
{
    // Only the window's root, copied without moving, raises the count; a nested view leaves it as
    // it is.
    if (in_place && root_ && view == root_->entity_id()) {
        ++kept_root_.copies_in_place;
    }
}

// A snapshot of how far the next frame's lists have grown. Two of them, taken before and after a
// piece of prepaint, bound what it pushed: 12 hitboxes before and 15 after mean that elements 12,
// 13 and 14 are its own. Such a range indexes that frame's lists, so it is read from the rendered
// frame once that frame is on screen.
PrepaintStateIndex Window::prepaint_index()
{
    PrepaintStateIndex index;
    if (WindowInput* in = input()) {
        index.hitboxes = in->next_frame().hitboxes.size();
    }
    index.tooltip_requests = next_frame_->tooltip_requests.size();
    index.deferred_draws = next_frame_->deferred_draws.size();
    index.dispatch_tree = next_frame_dispatch().len();
    index.accessed_element_states = next_frame_->accessed_element_states.size();
    index.records = next_frame_->prepaint_records.size();
    // Without a text system the layout index is not set, and the reuse methods then skip the
    // layouts.
    if (window_text_system_) {
        index.line_layout = window_text_system_->layout_index();
    }
    return index;
}

void Window::record_prepaint(PrepaintRecord record, App& app)
{
    // Kept first and then run with no shift; keeping it lets `reuse_prepaint` run it again when
    // the output is copied. The function lives behind a shared pointer, so it stays put even if
    // the list grows while it runs.
    auto const& kept = next_frame_->prepaint_records.emplace_back(std::make_shared<PrepaintRecord const>(std::move(record)));
    (*kept)({}, *this, app);
}

// The counterpart of `prepaint_index` for paint. Both count the same `accessed_element_states`
// list, so each phase's range covers only what that phase added.
PaintIndex Window::paint_index()
{
    PaintIndex index;
    index.scene = next_frame_->scene.paint_position();
    if (WindowInput* in = input()) {
        index.mouse_listeners = in->next_frame().mouse_listeners.size();
        index.cursor_styles = in->next_frame().cursor_requests.size();
        index.tab_handles = in->next_frame().tab_stops.log().size();
        index.input_handlers = in->next_frame().input_handlers;
    }
    index.accessed_element_states = next_frame_->accessed_element_states.size();
    index.window_control_hitboxes = next_frame_->window_control_hitboxes.size();
    if (window_text_system_) {
        index.line_layout = window_text_system_->layout_index();
    }
    return index;
}

// Appends the range's output from the rendered frame to the next frame, at whatever position its
// lists have reached. The range must fit the rendered frame, which `ranges_index_rendered_frame`
// can tell. `shift` is passed on through the prepaint records, and `outside` translates the ids of
// dispatch nodes that lie before the range.
void Window::reuse_prepaint(PrepaintRange const& range, App& app, Point<Pixels> shift, DispatchTree::NodeMap const* outside)
{
    PrepaintStateIndex const& start = range.start;
    PrepaintStateIndex const& end = range.end;
    WindowInput* in = input();
    if (in) {
        append_copies(in->next_frame().hitboxes, in->rendered_frame().hitboxes, start.hitboxes, end.hitboxes);
    }
    append_moved(next_frame_->tooltip_requests, rendered_frame_->tooltip_requests, start.tooltip_requests,
                 end.tooltip_requests);
    append_copies(next_frame_->accessed_element_states, rendered_frame_->accessed_element_states,
                  start.accessed_element_states, end.accessed_element_states);
    if (window_text_system_ && start.line_layout && end.line_layout) {
        window_text_system_->reuse_layouts(*start.line_layout, *end.line_layout);
    }
    // Run where the output comes, so what they record keeps the order of a fresh prepaint.
    std::size_t const first_record = next_frame_->prepaint_records.size();
    append_copies(next_frame_->prepaint_records, rendered_frame_->prepaint_records, start.records, end.records);
    for (std::size_t i = first_record; i < next_frame_->prepaint_records.size(); ++i) {
        std::shared_ptr<PrepaintRecord const>& record = next_frame_->prepaint_records[i];
        // An unmoved record stays shared with the rendered frame. A moved one is replaced in the
        // next frame's list, so a later reuse starts from the total shift. The call below passes
        // zero because the wrapper already holds the shift; passing it again would count it twice.
        if (!(shift == Point<Pixels>{})) {
            record = moved(record, shift);
        }
        (*record)({}, *this, app);
    }

    // The view's dispatch nodes go under the active node; node ids inside them move by as much.
    std::ptrdiff_t node_shift = 0;
    if (in) {
        std::optional<FocusId> const focus = in->focus();
        DispatchTree::ReusedSubtree const reused = in->next_frame().dispatch_tree.reuse_subtree(
            start.dispatch_tree, end.dispatch_tree, in->rendered_frame().dispatch_tree, focus, outside);
        // Signed, since the nodes may land at lower ids than before: from an old start of 40 to a
        // new start of 25 the shift is -15, and a parent at 43 becomes 28.
        node_shift = static_cast<std::ptrdiff_t>(reused.new_start) - static_cast<std::ptrdiff_t>(reused.old_start);
        if (reused.contains_focus) {
            next_frame_focus = focus;
        }
    }

    std::vector<DeferredDraw> const& rendered_draws = rendered_frame_->deferred_draws;
    // Checked by hand because the loop below indexes the list directly.
    check_range(start.deferred_draws, end.deferred_draws, rendered_draws.size());
    for (std::size_t i = start.deferred_draws; i < end.deferred_draws; ++i) {
        DeferredDraw const& draw = rendered_draws[i];
        // A parent before the range is not among the copied nodes, so `node_shift` does not
        // describe where it went. With the range starting at node 40, a parent at 12 goes through
        // `outside` if that is given, while one at 43 moves by `node_shift`.
        bool const before_range = draw.parent_node < start.dispatch_tree;
        // The new entry has no element. It carries the ranges of the earlier drawing instead,
        // along with the styles, offset and layer that were in force for it.
        next_frame_->deferred_draws.push_back(DeferredDraw{
            .current_view = draw.current_view,
            .priority = draw.priority,
            .parent_node = outside && before_range
                               ? (*outside)(draw.parent_node)
                               : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(draw.parent_node) + node_shift),
            .element_id_stack = draw.element_id_stack,
            .text_style_stack = draw.text_style_stack,
            .element = std::nullopt,
            .absolute_offset = draw.absolute_offset,
            .rem_size = draw.rem_size,
            .prepaint_range = draw.prepaint_range,
            .paint_range = draw.paint_range,
            .a11y = draw.a11y,
            .layer = draw.layer,
            .layer_read = draw.layer_read,
        });
    }
}

// Appends the range's paint output to the next frame, much as `reuse_prepaint` does for prepaint,
// but takes no shift. Mouse listeners are moved out of the rendered frame, so a range can be
// reused only once per frame.
void Window::reuse_paint(PaintRange const& range)
{
    PaintIndex const& start = range.start;
    PaintIndex const& end = range.end;
    if (WindowInput* in = input()) {
        InputFrame& next = in->next_frame();
        InputFrame& rendered = in->rendered_frame();
        append_copies(next.cursor_requests, rendered.cursor_requests, start.cursor_styles, end.cursor_styles);
        append_moved(next.mouse_listeners, rendered.mouse_listeners, start.mouse_listeners, end.mouse_listeners);
        // `subspan` does not check its bounds, so the range is checked before the slice is taken.
        check_range(start.tab_handles, end.tab_handles, rendered.tab_stops.log().size());
        next.tab_stops.replay(std::span(rendered.tab_stops.log()).subspan(start.tab_handles, end.tab_handles - start.tab_handles));
        // The text input handler the range registered stays the window's own (the platform holds
        // it since that frame), while the element that registered it still has the focus.
        if (!next.input_handler && in->focus() == rendered.focus && rendered.input_handler_at &&
            *rendered.input_handler_at >= start.input_handlers && *rendered.input_handler_at < end.input_handlers) {
            // Puts the handler at the same distance from the start of the copied range: with 2
            // handlers counted so far, a range starting at 5 and the handler at 7, it lands at 4.
            // This has to happen before the count below advances.
            next.input_handler_at = next.input_handlers + (*rendered.input_handler_at - start.input_handlers);
            next.keeps_input_handler = true;
        }
        // Advances by the whole range even when no handler was kept, so positions taken later in
        // this frame match those of a full paint.
        next.input_handlers += end.input_handlers - start.input_handlers;
    }
    append_copies(next_frame_->accessed_element_states, rendered_frame_->accessed_element_states,
                  start.accessed_element_states, end.accessed_element_states);
    // A reused title bar still moves and closes the window: its hitboxes came over with its
    // prepaint output, and its window-control areas come with its paint output.
    append_copies(next_frame_->window_control_hitboxes, rendered_frame_->window_control_hitboxes,
                  start.window_control_hitboxes, end.window_control_hitboxes);
    if (window_text_system_ && start.line_layout && end.line_layout) {
        window_text_system_->reuse_layouts(*start.line_layout, *end.line_layout);
    }
    // Both positions refer to the rendered scene, which is passed as the source; the operations
    // between them are replayed into the next frame's scene.
    next_frame_->scene.replay(start.scene, end.scene, rendered_frame_->scene);
}

}  // namespace vorn
