// What the editor's readers see of its state, and the small moves that need no more than a field.

#include "editor/editor.h"

#include <utility>

#include "editor/companion_surface.h"
#include "editor/find_state.h"
#include "editor/measured_view.h"
#include "editor/overlay_state.h"
#include "editor/pointer_state.h"
#include "editor/proposal_state.h"
#include "editor/selection_state.h"
#include "editor/tint_state.h"
#include "editor/tools_state.h"
#include "editor/viewport.h"

namespace editor {

// Answers questions about the editor's state and passes small changes on to the part that holds
// it: selection, viewport, pointer, overlays, proposals, tints, tools or companion, with some
// fields kept on the editor itself. Many getters return const references into that state, so what
// a reader sees through one can change with the next write, and a reader that needs the earlier
// value has to copy it. No function here takes a context, so a caller that wants more than the
// changed state sees to that separately.
void Editor::stop_following_draft() { companion_->stop_following(); }
std::optional<find::Matches> const& Editor::find_matches() const { return find_->matches(); }
frame::ScrollAnchor const& Editor::scroll_anchor() const { return viewport_->anchor(); }
std::optional<frame::ScrollAnchor> const& Editor::last_scroll() const { return viewport_->last_scroll(); }
float Editor::top_inset() const { return viewport_->top_inset(); }
boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> const& Editor::selection_rects() const
{
    return viewport_->selection_rects();
}
std::optional<vorn::Bounds<vorn::Pixels>> const& Editor::toolbar_zone() const { return viewport_->toolbar_zone(); }
bool Editor::caret_stood_in() const { return viewport_->caret_stood_in(); }
// Returned by value, unlike the keep-in-view request below, so the caller's copy stays as it was
// when the viewport's requests change.
std::optional<document::Position> Editor::reveal_request() const { return viewport_->requests().reveal; }
KeepInView const& Editor::keep_in_view_request() const { return viewport_->requests().keep_in_view; }
std::optional<float> Editor::scroll_to_fraction() const { return viewport_->requests().to_fraction; }
void Editor::reveal(document::Position position) { viewport_->reveal(position); }
// The fraction 0 stands for the column's top; the move to the document's start passes it after
// placing the caret.
void Editor::scroll_to(float fraction) { viewport_->scroll_to(fraction); }
void Editor::scroll_to_anchor(frame::ScrollAnchor anchor) { viewport_->scroll_to_anchor(anchor); }
void Editor::scroll_by(float pixels) { viewport_->scroll_by(pixels); }
// Block commands compute their result from this reference and hand it to apply_or_ring; they are
// given no way to change the document through it.
document::Document const& Editor::document() const { return document_; }
// A plain number by value, so a caller can keep it and compare it with a later one.
std::uint64_t Editor::revision() const { return revision_; }
std::optional<CompanionMark> const& Editor::companion_mark() const { return companion_mark_; }
// Replaces the whole mark; an empty optional clears it.
void Editor::mark_companion(std::optional<CompanionMark> mark) { companion_mark_ = mark; }
blocks::Blocks const& Editor::blocks() const { return blocks_; }
// The reference is to the viewport's own pointer. Copy the shared_ptr to keep a frame alive beyond
// the viewport's hold on it.
std::shared_ptr<frame::Frame const> const& Editor::frame() const { return viewport_->frame(); }
// The pointer itself cannot be reseated through this reference, but the text it points to is not
// const, which is why the method is not const either.
std::shared_ptr<kept_text::KeptText> const& Editor::kept_text() { return kept_text_; }
// A borrowed pointer, null while no header is set. The editor keeps ownership, and set_header
// destroys the view it points to.
measured_view::MeasuredView* Editor::header() const { return header_.get(); }
measured_view::MeasuredView* Editor::corner() const { return corner_.get(); }
void Editor::set_header(std::optional<vorn::AnyView> const& header)
{
    // Each call builds a new MeasuredView, even for the same view as before, so anything the old
    // one held goes with it. An empty optional leaves header() returning null.
    header_ = header ? std::make_unique<measured_view::MeasuredView>(*header) : nullptr;
}
void Editor::set_corner(std::optional<vorn::AnyView> const& corner)
{
    // The same replacement as for the header: pointers taken from corner() earlier are dangling
    // after this line.
    corner_ = corner ? std::make_unique<measured_view::MeasuredView>(*corner) : nullptr;
}
std::uint8_t Editor::applied_alignment() const { return applied_alignment_; }
// The anchor may lie after the head, so code that needs a start and an end orders the two itself,
// as Cut does. Because this is a reference, select changes what it shows.
Selection const& Editor::selection() const { return selection_->selection(); }
std::optional<document::MarkSet> const& Editor::stored_marks() const { return selection_->stored_marks(); }
std::optional<document::Range> const& Editor::marked_range() const { return selection_->marked_range(); }
std::optional<float> Editor::goal_x() const { return selection_->goal_x(); }
bool Editor::input_rule_applied() const { return selection_->input_rule_applied(); }
// The marks are taken by value and moved on, so a caller can give up its own set without a copy.
void Editor::store_marks(std::optional<document::MarkSet> marks) { selection_->store_marks(std::move(marks)); }
void Editor::mark_composition(std::optional<document::Range> range) { selection_->mark(range); }
// Selecting by a motion calls this after select, so that the goal left standing is the one that
// motion returned.
void Editor::keep_goal_x(std::optional<float> x) { selection_->keep_goal_x(x); }
void Editor::note_input_rule() { selection_->note_input_rule(); }
Caret const& Editor::caret() const { return caret_; }
bool Editor::touched() const { return touched_; }
// Only ever sets the flag; nothing here clears it. The focused action listeners call it just
// before their handler runs, so an action that was passed on for lack of focus does not count as a
// touch.
void Editor::touch() { touched_ = true; }
std::optional<DragSelect> const& Editor::drag_select() const { return pointer_->drag_select(); }
void Editor::start_drag_select(DragSelect drag) { pointer_->start_drag_select(drag); }
void Editor::end_drag_select() { pointer_->end_drag_select(); }
std::optional<vorn::Point<vorn::Pixels>> const& Editor::pending_press() const { return pointer_->pending_press(); }
void Editor::hold_press(std::optional<vorn::Point<vorn::Pixels>> position) { pointer_->hold_press(position); }
std::optional<vorn::Point<vorn::Pixels>> Editor::take_pending_press()
{
    // Not const, unlike pending_press, which only looks. The result is a value and no longer
    // depends on the pointer state.
    return pointer_->take_pending_press();
}
std::optional<document::Position> const& Editor::drop_position() const { return pointer_->drop_position(); }
std::optional<std::uint32_t> const& Editor::quoting() const { return pointer_->quoting(); }
// An empty optional means no page, which keeps page number 0 distinct from none.
void Editor::set_quoting(std::optional<std::uint32_t> page_number) { pointer_->set_quoting(page_number); }
bool Editor::scrollbar_hovered() const { return pointer_->scrollbar_hovered(); }
void Editor::hover_scrollbar(bool hovered) { pointer_->hover_scrollbar(hovered); }
std::optional<float> const& Editor::scrollbar_grab() const { return pointer_->scrollbar_grab(); }
void Editor::grab_scrollbar(std::optional<float> grab) { pointer_->grab_scrollbar(grab); }
// Action listeners compare this handle with the window's focus to decide whether an action is the
// editor's to handle.
vorn::FocusHandle const& Editor::focus_handle() const { return focus_handle_; }
context_menu::MenuState const& Editor::context_menu() const { return context_menu_; }
std::optional<selection_tools::SelectionTools> const& Editor::selection_tools() const
{
    return tools_->selection_tools();
}
std::optional<caret_tools::CaretTools> const& Editor::caret_tools() const { return tools_->caret_tools(); }
bool Editor::framing() const { return framing_; }
void Editor::set_framing(bool framing) { framing_ = framing; }
history::History const& Editor::history() const { return history_; }
std::vector<annotation::Annotation> const& Editor::annotations() const { return overlays_->annotations(); }
bool Editor::annotations_shown() const { return overlays_->annotations_shown(); }
// Test the optional itself, not the number in it: an id of 0 is still an id.
std::optional<std::uint64_t> const& Editor::open_annotation() const { return overlays_->open_annotation(); }
std::optional<annotation::AnnotationCard> const& Editor::annotation_card() const
{
    return overlays_->annotation_card();
}
std::vector<margin_markers::KeptMarker> const& Editor::margin_markers() const
{
    return overlays_->margin_markers();
}
// An index of 0 is a hovered marker; only the empty optional means that there is none.
std::optional<std::size_t> const& Editor::hovered_marker() const { return overlays_->hovered_marker(); }
std::optional<passage::Passage> const& Editor::passage() const { return proposals_->passage(); }
std::optional<proposal::Proposal> const& Editor::proposal() const { return proposals_->proposal(); }
std::optional<proposal::PreviewTarget> const& Editor::preview_target() const { return proposals_->preview_target(); }
std::optional<scan::Scan> const& Editor::scan() const { return tints_->scan(); }
fresh_ink::FreshInk const& Editor::fresh_ink() const { return tints_->fresh_ink(); }
std::optional<agent::draft::LiveDraft> const& Editor::draft() const { return companion_->draft(); }
// Adding to a std::deque invalidates its iterators, so do not hold one across a change to the
// list.
std::deque<agent::AgentChange> const& Editor::agent_changes() const { return companion_->changes(); }

std::optional<vorn::Instant> Editor::scrollbar_shown_at() const
{
    return pointer_->scrollbar_shown_at();
}

}  // namespace editor
