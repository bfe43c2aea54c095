#include <utility>

#include "editor/state.h"

// What the editor's readers see of its state, and the small moves that need no more than a field.
namespace editor {

void Editor::stop_following_draft() { state_->companion.stop_following(); }
std::optional<find::Matches> const& Editor::find_matches() const { return state_->find; }
frame::ScrollAnchor const& Editor::scroll_anchor() const { return state_->scroll_anchor; }
std::optional<frame::ScrollAnchor> const& Editor::last_scroll() const { return state_->last_scroll; }
float Editor::top_inset() const { return state_->top_inset; }
boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> const& Editor::selection_rects() const
{
    return state_->selection_rects;
}
std::optional<vorn::Bounds<vorn::Pixels>> const& Editor::toolbar_zone() const { return state_->toolbar_zone; }
bool Editor::caret_stood_in() const { return state_->caret_stood_in; }
std::optional<document::Position> Editor::reveal_request() const { return state_->scroll_requests.reveal; }
KeepInView const& Editor::keep_in_view_request() const { return state_->scroll_requests.keep_in_view; }
std::optional<float> Editor::scroll_to_fraction() const { return state_->scroll_requests.to_fraction; }
void Editor::reveal(document::Position position) { state_->scroll_requests.reveal = position; }
void Editor::scroll_to(float fraction) { state_->scroll_requests.to_fraction = fraction; }
void Editor::scroll_to_anchor(frame::ScrollAnchor anchor) { state_->scroll_anchor = anchor; }
void Editor::scroll_by(float pixels) { state_->scroll_anchor.offset += pixels; }
document::Document const& Editor::document() const { return state_->document; }
std::uint64_t Editor::revision() const { return state_->revision; }
std::optional<CompanionMark> const& Editor::companion_mark() const { return state_->companion_mark; }
void Editor::mark_companion(std::optional<CompanionMark> mark) { state_->companion_mark = mark; }
blocks::Blocks const& Editor::blocks() const { return state_->blocks; }
std::shared_ptr<frame::Frame const> const& Editor::frame() const { return state_->frame; }
std::shared_ptr<kept_text::KeptText> const& Editor::kept_text() { return state_->kept_text; }
ElementBuilder const& Editor::header() const { return state_->header; }
ElementBuilder const& Editor::corner() const { return state_->corner; }
void Editor::set_header(ElementBuilder header) { state_->header = std::move(header); }
void Editor::set_corner(ElementBuilder corner) { state_->corner = std::move(corner); }
std::uint8_t Editor::applied_alignment() const { return state_->applied_alignment; }
Selection const& Editor::selection() const { return state_->selection.selection(); }
std::optional<document::MarkSet> const& Editor::stored_marks() const { return state_->selection.stored_marks(); }
std::optional<document::Range> const& Editor::marked_range() const { return state_->selection.marked_range(); }
std::optional<float> Editor::goal_x() const { return state_->selection.goal_x(); }
bool Editor::input_rule_applied() const { return state_->selection.input_rule_applied(); }
void Editor::store_marks(std::optional<document::MarkSet> marks) { state_->selection.store_marks(std::move(marks)); }
void Editor::mark_composition(std::optional<document::Range> range) { state_->selection.mark(range); }
void Editor::keep_goal_x(std::optional<float> x) { state_->selection.keep_goal_x(x); }
void Editor::note_input_rule() { state_->selection.note_input_rule(); }
Caret const& Editor::caret() const { return state_->caret; }
bool Editor::touched() const { return state_->touched; }
void Editor::touch() { state_->touched = true; }
std::optional<DragSelect> const& Editor::drag_select() const { return state_->drag_select; }
void Editor::start_drag_select(DragSelect drag) { state_->drag_select = drag; }
void Editor::end_drag_select() { state_->drag_select.reset(); }
std::optional<vorn::Point<vorn::Pixels>> const& Editor::pending_press() const { return state_->pending_press; }
void Editor::hold_press(std::optional<vorn::Point<vorn::Pixels>> position) { state_->pending_press = position; }
std::optional<vorn::Point<vorn::Pixels>> Editor::take_pending_press()
{
    return std::exchange(state_->pending_press, std::nullopt);
}
std::optional<document::Position> const& Editor::drop_position() const { return state_->drop_position; }
std::optional<std::uint32_t> const& Editor::quoting() const { return state_->quoting; }
void Editor::set_quoting(std::optional<std::uint32_t> page_number) { state_->quoting = page_number; }
bool Editor::scrollbar_hovered() const { return state_->scrollbar_hovered; }
void Editor::hover_scrollbar(bool hovered) { state_->scrollbar_hovered = hovered; }
std::optional<float> const& Editor::scrollbar_grab() const { return state_->scrollbar_grab; }
void Editor::grab_scrollbar(std::optional<float> grab) { state_->scrollbar_grab = grab; }
vorn::FocusHandle const& Editor::focus_handle() const { return state_->focus_handle; }
context_menu::MenuState const& Editor::context_menu() const { return state_->context_menu; }
std::optional<selection_tools::SelectionTools> const& Editor::selection_tools() const
{
    return state_->selection_tools;
}
std::optional<caret_tools::CaretTools> const& Editor::caret_tools() const { return state_->caret_tools; }
bool Editor::framing() const { return state_->framing; }
void Editor::set_framing(bool framing) { state_->framing = framing; }
history::History const& Editor::history() const { return state_->history; }
std::vector<annotation::Annotation> const& Editor::annotations() const { return state_->overlays.annotations(); }
bool Editor::annotations_shown() const { return state_->overlays.annotations_shown(); }
std::optional<std::uint64_t> const& Editor::open_annotation() const { return state_->overlays.open_annotation(); }
std::optional<annotation::AnnotationCard> const& Editor::annotation_card() const
{
    return state_->overlays.annotation_card();
}
std::vector<margin_markers::KeptMarker> const& Editor::margin_markers() const
{
    return state_->overlays.margin_markers();
}
std::optional<std::size_t> const& Editor::hovered_marker() const { return state_->overlays.hovered_marker(); }
std::optional<passage::Passage> const& Editor::passage() const { return state_->passage; }
std::optional<proposal::Proposal> const& Editor::proposal() const { return state_->proposal; }
std::optional<proposal::PreviewTarget> const& Editor::preview_target() const { return state_->preview_target; }
std::optional<scan::Scan> const& Editor::scan() const { return state_->scan; }
fresh_ink::FreshInk const& Editor::fresh_ink() const { return state_->fresh_ink; }
std::optional<agent::draft::LiveDraft> const& Editor::draft() const { return state_->companion.draft(); }
std::deque<agent::AgentChange> const& Editor::agent_changes() const { return state_->companion.changes(); }

std::optional<vorn::Instant> Editor::scrollbar_shown_at() const
{
    return state_->scrollbar_reveal ? std::optional(state_->scrollbar_reveal->first) : std::nullopt;
}

}  // namespace editor
