#pragma once

// The manuscript editor: the entity that shows one page's document as a manuscript and holds every
// piece of state of that view.

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "document/document.h"
#include "document/mark.h"
#include "editor/agent/error.h"
#include "editor/blocks.h"
#include "editor/commands/edit.h"
#include "editor/context_menu.h"
#include "editor/format.h"
#include "editor/history.h"
#include "editor/motion.h"
#include "editor/selection.h"
#include "vorn/app/app.h"
#include "vorn/base/focus.h"
#include "vorn/clipboard/clipboard.h"

// Named here, defined in their own headers: a file that includes this one pays only for what it
// uses of the editor; the editor's own files include the parts of its state they touch.
namespace vorn {
class Window;
class AnyElement;
class AnyView;
template <typename T>
struct DragMoveEvent;
}  // namespace vorn
namespace document {
class Step;
class Transaction;
}  // namespace document
namespace editor {
struct TextRange;
struct KeepInView;
struct ScrollRequests;
struct Drawn;
}  // namespace editor
namespace editor::kept_text {
class KeptText;
}
namespace editor::measured_view {
class MeasuredView;
}
namespace editor {
class AccessibleState;
class CompanionSurface;
class FindState;
class OverlayState;
class PointerState;
class ProposalState;
class SelectionState;
class TintState;
class ToolsState;
class Viewport;
}  // namespace editor
namespace editor::agent {
struct AgentChange;
struct PassageEdit;
}  // namespace editor::agent
namespace editor::agent::draft {
struct LiveDraft;
struct Head;
struct PlaceRequest;
struct DraftPlace;
}  // namespace editor::agent::draft
namespace editor::agent::drag {
struct TextDrag;
struct Dragged;
struct DragLost;
}  // namespace editor::agent::drag
namespace editor::agent::format {
struct Passage;
struct PassageFormat;
}  // namespace editor::agent::format
namespace editor::agent::passages {
struct OccurrenceChoice;
}  // namespace editor::agent::passages
namespace editor::agent::write {
enum class Placement : std::uint8_t;
}  // namespace editor::agent::write
namespace editor::annotation {
struct Annotation;
struct AnnotationCard;
}  // namespace editor::annotation
namespace editor::caret_tools {
struct CaretTools;
}  // namespace editor::caret_tools
namespace editor::find {
struct Matches;
}  // namespace editor::find
namespace editor::frame {
struct Column;
struct Frame;
struct PlacedBlock;
struct ScrollAnchor;
}  // namespace editor::frame
namespace editor::fresh_ink {
struct FreshInk;
}  // namespace editor::fresh_ink
namespace editor::margin_markers {
struct KeptMarker;
struct MarginMarker;
}  // namespace editor::margin_markers
namespace editor::passage {
struct Passage;
}  // namespace editor::passage
namespace editor::placement {
class LayoutCache;
struct Page;
struct RowAt;
}  // namespace editor::placement
namespace editor::proposal {
struct PreviewTarget;
struct Proposal;
}  // namespace editor::proposal
namespace editor::scan {
struct Scan;
}  // namespace editor::scan
namespace editor::selection_drag {
struct SelectionDrag;
}  // namespace editor::selection_drag
namespace editor::selection_tools {
struct SelectionTools;
}  // namespace editor::selection_tools
namespace editor::spellcheck {
struct Work;
}  // namespace editor::spellcheck

namespace editor {

// What the editor tells its subscribers, one byte.
enum class EditorEvent : std::uint8_t {
    // The page changed by the writer's hand (an edit, an undo or redo, a new alignment); not for a
    // document taken in from live editing.
    Edited = 0,
    ProposalAccepted = 1,
    ProposalDismissed = 2,
    // An edit changed the text under the inline proposal, which was dropped.
    ProposalWithdrawn = 3,
    // The review action ran with the caret inside a shown annotation.
    AnnotationReview = 4,
};

// The caret's blink: active while the editor has focus.
struct Caret {
    bool active = false;
    bool visible = false;
    std::optional<vorn::Task<void>> blink;
};

inline constexpr std::chrono::milliseconds caret_half_period{500};
inline constexpr std::chrono::milliseconds scrollbar_shown_for{1000};
inline constexpr std::chrono::milliseconds scrollbar_fade{260};

namespace testing {
struct EditorTestView;
}

// The passage the companion talks about, drawn over the text: a demonstration's caption marks it
// with `highlight`, the companion's questions about a paragraph without.
struct CompanionMark {
    document::Position from = 0;
    document::Position to = 0;
    bool highlight = false;
};

class Editor {
public:
    // Builds the editor over `document` inside the creation of its entity: the blocks, the caret at
    // the start of the first text, the observation of the page's appearance.
    static Editor create(document::Document document, vorn::Window& window, vorn::Context<Editor>& cx);

    // Replaces the document, keeping the selection, history and overlays as they are (callers map
    // them first) and the scroll anchor on the same block. Does not notify; callers do.
    void set_document(document::Document document, vorn::Context<Editor>& cx);

    // Puts a caret at the position and shows it; a position the document cannot resolve changes
    // nothing.
    void place_caret(document::Position position, vorn::Context<Editor>& cx);

    // The sequence every move of the selection runs: anchor and head set, what belonged to the
    // old selection (stored marks, composition, input-rule undo, goal x) cleared, the head revealed
    // on the next frame, the caret's blink restarted while it is active, and a redraw.
    void select(document::Position anchor, document::Position head, vorn::Context<Editor>& cx);

    // What the editor does as it gains and loses focus. The window's focus events reach them
    // through the UI kit's focus listeners, which defer them to the end of the update cycle.
    void on_focus(vorn::Context<Editor>& cx);
    void on_blur(vorn::Context<Editor>& cx);

    // Makes the caret visible now and restarts its blink; callers that move the caret reveal it
    // themselves.
    void show_caret(vorn::Context<Editor>& cx);
    // Shows the scrollbar now and restarts the timer after which it fades.
    void keep_scrollbar(vorn::Context<Editor>& cx);

    // The page as an element of the window: a focusable text area holding the editor element.
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Editor>& cx);

    // The range a press at `position` selects: the position itself, the word (or run of spaces
    // or punctuation) around it, or its paragraph's text.
    static document::Range granular_range(blocks::Blocks const& blocks, document::Position position,
                                          DragSelect::Granularity granularity);

    // Carries every overlay on the text through an edit's steps before `next` is installed,
    // dropping those that no longer hold; a dropped proposal is announced as withdrawn. Does not
    // notify; callers do.
    void map_overlays(std::span<document::Step const> steps, document::Document const& next, vorn::Context<Editor>& cx);
    // What Escape does in the page, the first that applies: the proposal is dismissed, the open
    // annotation card closed, or the held passage released. False when none applied, so that the
    // key goes on to others.
    bool dismiss_passage(vorn::Context<Editor>& cx);
    // Opens the card of the shown annotation holding the caret and asks for its review; false when
    // the caret is in none.
    bool review_annotation(vorn::Context<Editor>& cx);
    // The on-screen rectangles of the text from..to as last drawn, clipped to the view.
    std::vector<vorn::Bounds<vorn::Pixels>> text_rects(document::Position from, document::Position to) const;
    // The annotation under a window point: the open one over its card, else the one whose text
    // is under the point while annotations are shown.
    std::optional<std::uint64_t> annotation_at(vorn::Point<vorn::Pixels> point) const;

    // Replaces the markers in the margin; the same labels and ranges in the same order keep the
    // current ones, their focus and the hover. Markers over nothing or outside the page are left
    // out.
    void set_margin_markers(std::vector<margin_markers::MarginMarker> const& markers, vorn::Context<Editor>& cx);

    // ---- editing: every change of the page passes through `apply` ----
    // Makes a finished edit the editor's state: addresses it finished become links, the history
    // records it, the overlays follow it, the new page and selection show, and `Edited` goes out.
    void apply(commands::Edit edit, vorn::Context<Editor>& cx);
    // Replaces from..to (either order) with typed text carrying the typed marks; false, with the
    // bell, when the page refused it.
    bool insert(document::Position from, document::Position to, std::string_view text, vorn::Window& window,
                vorn::Context<Editor>& cx);
    // The marks text typed at `position` carries: the stored marks, else those of the text before.
    document::MarkSet typed_marks(document::Position position) const;
    void toggle_mark(document::Mark const& mark, vorn::Window& window, vorn::Context<Editor>& cx);
    bool is_active(format::Format const& format) const;
    // Takes in the page as changed elsewhere (a live collaborative page): no history entry, no
    // event; the writer's own undo entries are carried across where the change leaves them be.
    void take_remote(document::Document next, vorn::Context<Editor>& cx);
    // Undo and redo through the history; false when nothing changed.
    bool undo_latest(vorn::Context<Editor>& cx);
    bool redo(vorn::Context<Editor>& cx);
    bool restore(history::Outcome outcome, vorn::Context<Editor>& cx);
    // A refused edit: logged, and the bell rings; the page is unchanged.
    static void refused(document::ReplaceError const& error, vorn::Window& window);
    static void bell(vorn::Window& window);
    // Applies a command's answer: the edit, the bell when there was nothing to do, or the refusal.
    void apply_or_ring(commands::MaybeEdit result, vorn::Window& window, vorn::Context<Editor>& cx);

    // ---- caret motion and deleting ----
    motion::Target motion_target(motion::Motion motion, document::Position position) const;
    void move_caret(motion::Motion motion, vorn::Context<Editor>& cx);
    // A range from the platform's text input kept inside the page and on whole characters.
    static document::Range whole_characters(document::Document const& document, document::Position a,
                                            document::Position b);
    document::Position first_text_position() const;
    document::Position last_text_position() const;
    void delete_backward(motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx);
    void delete_forward(motion::Motion motion, vorn::Window& window, vorn::Context<Editor>& cx);
    void page_scroll(float direction, vorn::Context<Editor>& cx);

    // ---- clipboard, spelling and proposals ----
    // The entry for the selection: its text and its structure as a slice; none for a caret or an
    // unreadable range.
    std::optional<vorn::ClipboardItem> clipboard_item() const;
    // Writes the selection's entry to the clipboard; false when there was none.
    bool copy(vorn::Context<Editor>& cx);
    // Pastes the clipboard as one edit; `with_slice` false pastes a copied slice's plain text.
    void paste_clipboard(bool with_slice, vorn::Window& window, vorn::Context<Editor>& cx);
    // The blocks the spell checker has not checked in their present text, nearest the top of the
    // view first.
    std::vector<spellcheck::Work> unchecked_blocks() const;
    // The rest of the spell checker's wait, as its waiting task wakes at `now`; none once the pass
    // is due, which then starts: a change from then on asks for a pass of its own.
    std::optional<vorn::Duration> spelling_wait(vorn::Instant now);
    // Takes the spell checker's answer for block `block` as it read when it was sent: the ranges
    // become its misspellings, checked. An answer for a text the block no longer holds (an edit came
    // between) is dropped, so an underline never lands on other words; false then.
    bool take_misspellings(std::size_t block, std::string_view text, std::vector<TextRange> ranges);
    // The misspelled word the selection covers exactly.
    std::optional<std::string> selected_misspelling() const;
    void correct_spelling(std::string_view replacement, vorn::Window& window, vorn::Context<Editor>& cx);
    void learn_spelling(vorn::Context<Editor>& cx);
    // Drops every underline of exactly this word.
    void forget_misspelling(std::string_view word);
    // Tab's first duty: accepts the inline proposal shown when it may be accepted.
    bool accept_shown_proposal(vorn::Window& window, vorn::Context<Editor>& cx);

    // ---- the companion's surface: every change all or nothing, refused while a proposal shows ----
    // Replaces each chosen occurrence of `passage` within single textblocks, keeping the formatting
    // the text carries; the number replaced.
    [[nodiscard]] std::expected<std::size_t, agent::AgentError> replace_passages(std::string_view key, std::string_view passage,
                                                                   std::string_view replacement, bool whole_words,
                                                                   agent::passages::OccurrenceChoice choice,
                                                                   vorn::Context<Editor>& cx);
    // Puts the text over from..to; false when the range already held it. Not kept for undo.
    [[nodiscard]] std::expected<bool, agent::AgentError> put_text(document::Position from, document::Position to,
                                                    std::string_view text, vorn::Context<Editor>& cx);
    [[nodiscard]] std::expected<void, agent::AgentError> clear_page(std::string_view key, vorn::Context<Editor>& cx);
    void select_text(document::Position from, document::Position to, vorn::Context<Editor>& cx);
    // Undoes the newest companion change when it has this key and the page is still as it left it.
    [[nodiscard]] std::expected<void, agent::AgentError> undo_agent_change(std::string_view key, vorn::Context<Editor>& cx);
    void apply_agent_change(std::string_view key, commands::Edit edit, vorn::Context<Editor>& cx);
    // The edit applying `transaction` with the selection carried through it onto caret places.
    commands::Edit keeping_selection(document::Position anchor, document::Position head,
                                     document::Transaction transaction) const;
    [[nodiscard]] std::expected<std::size_t, agent::AgentError> format_passages(std::string_view key,
                                                                  std::vector<agent::format::Passage> const& passages,
                                                                  agent::format::PassageFormat const& format,
                                                                  vorn::Context<Editor>& cx);
    [[nodiscard]] std::expected<std::size_t, agent::AgentError> rewrite_passages(std::string_view key,
                                                                   std::vector<agent::PassageEdit> const& edits,
                                                                   vorn::Context<Editor>& cx);
    [[nodiscard]] std::expected<void, agent::AgentError> write_text(std::string_view key, agent::write::Placement placement,
                                                      std::optional<std::string_view> anchor, std::string_view text,
                                                      vorn::Context<Editor>& cx);

    // ---- the companion's live draft: shown as typed, never part of the document ----
    void show_draft(std::string_view id, std::uint32_t paragraph, std::string_view chunk,
                    agent::draft::PlaceRequest const& place, vorn::Context<Editor>& cx);
    void clear_draft(vorn::Context<Editor>& cx);
    std::optional<agent::draft::DraftPlace> draft_place(agent::draft::PlaceRequest const& place) const;
    // The live draft with this id, a new empty one when there is none or it has another id.
    agent::draft::LiveDraft& draft_for(std::string_view id);
    vorn::Duration draft_settles_in(vorn::App const& app) const;
    // Where the draft is being typed on screen, or waits to begin, as the last frame drew it.
    std::optional<agent::draft::Head> draft_head() const;
    // The writer took over the scrolling: the view stops following the draft.
    void stop_following_draft();

    // ---- demonstration drags ----
    // Plans a drag from..to over the laid-out page and puts the caret at `from`; none, changing
    // nothing, when `from` is not on screen.
    std::optional<agent::drag::TextDrag> start_drag(document::Position from, document::Position to,
                                                    vorn::Context<Editor>& cx);
    [[nodiscard]] std::expected<agent::drag::Dragged, agent::drag::DragLost> drag_on(agent::drag::TextDrag& drag,
                                                                       vorn::Duration elapsed, bool finish,
                                                                       vorn::Context<Editor>& cx);
    // The window point of a position in the last frame; none when it is not on screen.
    std::optional<vorn::Point<vorn::Pixels>> locate(document::Position position, bool downstream) const;
    // The grapheme boundaries of the laid-out textblocks strictly between from and to.
    std::vector<document::Position> graphemes(document::Position from, document::Position to) const;

    // ---- check scan, fresh ink and annotations ----
    void start_scan(std::vector<document::Range> ranges, vorn::Context<Editor>& cx);
    void set_scan_ranges(std::vector<document::Range> ranges, vorn::Context<Editor>& cx);
    void resolve_scan(vorn::Context<Editor>& cx);
    void clear_scan(vorn::Context<Editor>& cx);
    void mark_fresh_ink(std::vector<document::Range> ranges, vorn::Context<Editor>& cx);
    void wake_for_fresh_ink(vorn::Context<Editor>& cx);
    void set_annotations(std::vector<annotation::Annotation> next, vorn::Context<Editor>& cx);
    void set_annotations_shown(bool shown, vorn::Context<Editor>& cx);
    // Opens the card of the shown annotation `id`, or closes the open one with none; an annotation
    // hidden or not in the list opens nothing.
    void set_open_annotation(std::optional<std::uint64_t> id, vorn::Context<Editor>& cx);
    // A press at `position` while annotations are shown opens the first annotation holding it, or
    // closes the open card when none does.
    void open_annotation_at(document::Position position, vorn::Context<Editor>& cx);
    // The card the checks show beside the open annotation.
    void set_annotation_card(std::optional<annotation::AnnotationCard> card, vorn::Context<Editor>& cx);
    // The pointer entered or left the margin marker at `index`.
    void hover_marker(std::size_t index, bool hovered, vorn::Context<Editor>& cx);

    // ---- inline proposals and held passages; refusals ring the bell and answer false ----
    // Shows the proposal over the page in place of any other.
    void show_proposal(proposal::Proposal shown, vorn::Context<Editor>& cx);
    void set_preview_target(std::optional<document::Range> range, vorn::Context<Editor>& cx);
    void hold_passage(document::Position from, document::Position to,
                      std::shared_ptr<std::function<vorn::AnyElement(vorn::Window&, vorn::App&)>> card,
                      vorn::Context<Editor>& cx);
    void release_passage(vorn::Context<Editor>& cx);
    bool replace_passage(std::string_view text, vorn::Window& window, vorn::Context<Editor>& cx);
    bool replace_range(document::Position from, document::Position to, std::string_view text, vorn::Window& window,
                       vorn::Context<Editor>& cx);
    bool apply_proposal(document::Position from, document::Position to, std::string_view text, vorn::Window& window,
                        vorn::Context<Editor>& cx);
    bool accept_proposal(vorn::Window& window, vorn::Context<Editor>& cx);
    void emphasize_proposal(bool on, vorn::Context<Editor>& cx);
    void withdraw_proposal(vorn::Context<Editor>& cx);

    // ---- the assist features' tools at the selection and at the caret; none takes them down ----
    void set_selection_tools(std::optional<selection_tools::SelectionTools> tools, vorn::Context<Editor>& cx);
    void set_caret_tools(std::optional<caret_tools::CaretTools> tools, vorn::Context<Editor>& cx);

    // ---- the context menu ----
    // A right press at a window point: the word there is selected unless the press is inside the
    // selection, and the menu opens at once or once the spell checker's guesses for a misspelled
    // selection arrive.
    void deploy_context_menu(vorn::Point<vorn::Pixels> position, vorn::Window& window, vorn::Context<Editor>& cx);
    // Opens and focuses the menu at the window point, replacing any menu open or pending.
    void open_context_menu(std::optional<context_menu::Guesses> guesses, vorn::Point<vorn::Pixels> position,
                           vorn::Window& window, vorn::Context<Editor>& cx);
    // The open menu, placed above the page at its point.
    std::optional<vorn::AnyElement> shown_context_menu() const;

    // ---- the selection dragged within the page ----
    // The drop caret follows the pointer while a dragged selection is over the page's text.
    void drag_moved(vorn::DragMoveEvent<selection_drag::SelectionDrag> const& event, vorn::Context<Editor>& cx);
    // A selection of this page dropped on it moves there (copies, with Alt held) and stays selected.
    void drop_selection(selection_drag::SelectionDrag const& drag, vorn::Window& window, vorn::Context<Editor>& cx);

    // ---- find in page ----
    // The query, its matches and the current one, while a find is active. The editor keeps them
    // through its edits; the find bar reads them and moves through them with `step_find`.
    std::optional<find::Matches> const& find_matches() const;
    // Searches the page for the query; the current match is the first at or after the selection.
    void find(std::string_view query, vorn::Context<Editor>& cx);
    // The next match (or the previous one) becomes current, wrapping at both ends, and is
    // revealed; with no find active or no match nothing moves.
    void step_find(bool forward, vorn::Context<Editor>& cx);
    // Ends the find; with `select`, the current match becomes the selection.
    void end_find(bool select, vorn::Context<Editor>& cx);

    // ---- placement, for the element's prepaint and for the features that ask where text is ----
    // The column in the available area of the window.
    frame::Column column(float left, float available_width, vorn::Window& window, vorn::App const& app) const;
    // The page placed for a frame whose header leaves `top_inset` above block 0.
    std::optional<frame::PlacedBlock> place_block(std::size_t index, frame::Column const& column, float top,
                                                  float top_inset, vorn::Window& window, vorn::App& app);
    frame::ScrollAnchor settle_scroll(frame::ScrollAnchor anchor, frame::Column const& column,
                                      vorn::Bounds<vorn::Pixels> viewport, float top_inset, vorn::Window& window,
                                      vorn::App& app);
    std::vector<frame::PlacedBlock> place(frame::ScrollAnchor anchor, frame::Column const& column, float top, float height,
                                          float top_inset, vorn::Window& window, vorn::App& app);
    std::optional<placement::RowAt> row_at(document::Position position, std::span<frame::PlacedBlock const> placed,
                                           frame::Column const& column, float top_inset, vorn::Window& window,
                                           vorn::App& app);
    // The frame's side of the scroll: prepaint takes the pending requests as it starts, and hands
    // back what it laid out, which becomes the editor's frame, anchor and selection rectangles; a
    // view that moved since the last frame shows the scrollbar.
    ScrollRequests take_scroll_requests();
    void take_drawn(Drawn drawn, vorn::Context<Editor>& cx);

    // ---- the view: where the page is scrolled, what the next frame is asked, what the last drew ----
    // The block at the top of the view and how far into it; the next frame settles it on the page.
    frame::ScrollAnchor const& scroll_anchor() const;
    // The scroll position the last frame showed; the next one compares with it to notice that the
    // view moved.
    std::optional<frame::ScrollAnchor> const& last_scroll() const;
    // The room the last frame left above block 0 for the header.
    float top_inset() const;
    // The selection's rectangles and the selection toolbar's zone, as the last frame drew them.
    boost::container::small_vector<vorn::Bounds<vorn::Pixels>, 8> const& selection_rects() const;
    std::optional<vorn::Bounds<vorn::Pixels>> const& toolbar_zone() const;
    // The last frame showed the caret's tools in place of the caret: the blink asks for frames
    // only while the caret itself shows.
    bool caret_stood_in() const;
    // What the next frame is asked to scroll to, until it takes the requests.
    std::optional<document::Position> reveal_request() const;
    KeepInView const& keep_in_view_request() const;
    std::optional<float> scroll_to_fraction() const;
    // Asks the next frame to scroll the position into view. Asked twice before a frame, the later
    // position is revealed: it is where the writer's caret or the current match now is, and
    // revealing the earlier one too would scroll to a place already left.
    void reveal(document::Position position);
    // Asks the next frame to put this fraction of the page's blocks at the top (the scrollbar's
    // drag, the page's start).
    void scroll_to(float fraction);
    // Puts the view at the anchor; the next frame settles it on the page as laid out.
    void scroll_to_anchor(frame::ScrollAnchor anchor);
    // Moves the view down by `pixels` (up when negative).
    void scroll_by(float pixels);
    // Moves the view as the wheel asks, by whole device pixels, so that what the last frame drew
    // is still right once moved and only the uncovered band is drawn again. The fraction left over
    // is carried to the next step, so that the wheel scrolls as far as it asked. False when the
    // step cannot move the view (up at the page's top): the page needs no frame for it.
    [[nodiscard]] bool scroll_by_wheel(float pixels, float scale_factor);

    // ---- document and layout ----
    // The page, replaced only through `set_document` (which the edits, the undo and `take_remote`
    // reach); `revision` counts the replacements, so that a reader can tell whether the page moved
    // on since it looked.
    document::Document const& document() const;
    std::uint64_t revision() const;
    // The passage the companion marks over the text; the caller redraws.
    std::optional<CompanionMark> const& companion_mark() const;
    void mark_companion(std::optional<CompanionMark> mark);
    // The page's flattened blocks, rebuilt by `set_document`; their underlines change only through
    // `take_misspellings` and `forget_misspelling`.
    blocks::Blocks const& blocks() const;
    // The page as the last prepaint laid it out; only `take_drawn` replaces it.
    std::shared_ptr<frame::Frame const> const& frame() const;
    // The text the page's layouts painted, which each frame's paint pushes again where it serves.
    std::shared_ptr<kept_text::KeptText> const& kept_text();
    // The views the page draws above its first block and in its corner (the writing view's title
    // and its checks), none when it draws nothing there; the caller redraws.
    measured_view::MeasuredView* header() const;
    measured_view::MeasuredView* corner() const;
    void set_header(std::optional<vorn::AnyView> const& header);
    void set_corner(std::optional<vorn::AnyView> const& corner);
    // The page's text alignment as last followed from the appearance.
    std::uint8_t applied_alignment() const;

    // ---- selection, caret and input ----
    // The selection and what belongs to it, kept by `SelectionState`: only `select` moves it.
    Selection const& selection() const;
    std::optional<document::MarkSet> const& stored_marks() const;
    std::optional<document::Range> const& marked_range() const;
    std::optional<float> goal_x() const;
    bool input_rule_applied() const;
    // The marks the next typed text carries instead of those of the text before it.
    void store_marks(std::optional<document::MarkSet> marks);
    // The input method's composition, marked after the move that goes with it.
    void mark_composition(std::optional<document::Range> range);
    // Kept by a vertical move once the selection has moved.
    void keep_goal_x(std::optional<float> x);
    // The edit just applied was a Markdown shortcut, which the next backward delete undoes.
    void note_input_rule();

    // The caret's blink, moved by focus, blur and `show_caret`.
    Caret const& caret() const;
    // The writer has pressed in or typed on the page since it opened; the companion reads it.
    bool touched() const;
    void touch();
    // The pointer selection in progress, from its press to its release.
    std::optional<DragSelect> const& drag_select() const;
    void start_drag_select(DragSelect drag);
    void end_drag_select();
    // A press inside the selection, which selects at its point only if released without a drag.
    std::optional<vorn::Point<vorn::Pixels>> const& pending_press() const;
    void hold_press(std::optional<vorn::Point<vorn::Pixels>> position);
    std::optional<vorn::Point<vorn::Pixels>> take_pending_press();
    // Where a selection dragged over the page would land.
    std::optional<document::Position> const& drop_position() const;
    // The page number a dragged selection quotes from, while the page may be quoted; the caller
    // redraws.
    std::optional<std::uint32_t> const& quoting() const;
    void set_quoting(std::optional<std::uint32_t> page_number);

    // ---- scrollbar, focus, menus and tools ----
    // When the scrollbar was last shown, while it has not faded.
    std::optional<vorn::Instant> scrollbar_shown_at() const;
    bool scrollbar_hovered() const;
    void hover_scrollbar(bool hovered);
    // Where the scrollbar's thumb was grabbed, while it is dragged.
    std::optional<float> const& scrollbar_grab() const;
    void grab_scrollbar(std::optional<float> grab);
    vorn::FocusHandle const& focus_handle() const;
    context_menu::MenuState const& context_menu() const;
    std::optional<selection_tools::SelectionTools> const& selection_tools() const;
    std::optional<caret_tools::CaretTools> const& caret_tools() const;
    // The page is shown in a frame (the canvas's), where the selection's and the caret's tools stay
    // hidden; the caller redraws.
    bool framing() const;
    void set_framing(bool framing);
    // The undo and redo entries; they change only through the edits and `undo_latest`/`redo`.
    history::History const& history() const;

    // ---- overlays and companion state ----
    // The annotations and markers and what hangs on them, kept by `OverlayState`.
    std::vector<annotation::Annotation> const& annotations() const;
    bool annotations_shown() const;
    std::optional<std::uint64_t> const& open_annotation() const;
    std::optional<annotation::AnnotationCard> const& annotation_card() const;
    std::vector<margin_markers::KeptMarker> const& margin_markers() const;
    std::optional<std::size_t> const& hovered_marker() const;
    // The held passage, the inline proposal and the chat proposal's target, each moved only by the
    // operations above and carried through edits by `map_overlays`.
    std::optional<passage::Passage> const& passage() const;
    std::optional<proposal::Proposal> const& proposal() const;
    std::optional<proposal::PreviewTarget> const& preview_target() const;
    // The check scan and the fresh ink over the text, moved by the scan's and the ink's operations.
    std::optional<scan::Scan> const& scan() const;
    fresh_ink::FreshInk const& fresh_ink() const;
    // The companion's live draft and its undoable changes, kept by `CompanionSurface`: the draft
    // moves only through the draft operations above, the queue only through the companion's changes.
    std::optional<agent::draft::LiveDraft> const& draft() const;
    std::deque<agent::AgentChange> const& agent_changes() const;

    // The editor's state, behind its operations; released with the editor.
    Editor(Editor&&) noexcept;
    Editor& operator=(Editor&&) noexcept;
    ~Editor();

private:
    explicit Editor(document::Document document, vorn::FocusHandle focus_handle);

    // What placement reads of this editor and of the window and application.
    placement::Page page(float top_inset, vorn::Window& window, vorn::App& app);

    // Shows the scrollbar and restarts the timer after which it fades, drawing nothing: for the
    // frame that moved the view, which draws it shown already.
    void reveal_scrollbar(vorn::Context<Editor>& cx);
    // One step of the scrollbar's fade, at its opacity now; the wait until the next, none once it
    // has faded or is held.
    std::optional<vorn::Duration> step_scrollbar_fade(vorn::Context<Editor>& cx);

    // Upkeep the editor's caret, alignment, spelling and find hang on these moments; each is
    // filled in with the behaviour it belongs to.
    void follow_alignment(bool forced, vorn::Context<Editor>& cx);

    // What the companion's changes that take the place of its live draft check first: none while
    // a proposal shows over the page, and the draft ends.
    [[nodiscard]] std::expected<void, agent::AgentError> ready_for_agent_change(vorn::Context<Editor>& cx);
    void check_spelling_soon(vorn::Context<Editor>& cx);
    void find_again();

    // The page and what every edit moves, declared first so that they are released after the
    // parts below.
    document::Document document_;
    std::uint64_t revision_ = 0;
    blocks::Blocks blocks_;
    history::History history_;
    Caret caret_;
    vorn::FocusHandle focus_handle_;
    context_menu::MenuState context_menu_;
    std::optional<CompanionMark> companion_mark_;
    std::unique_ptr<measured_view::MeasuredView> header_;
    std::unique_ptr<measured_view::MeasuredView> corner_;
    std::uint8_t applied_alignment_ = 0;
    bool touched_ = false;
    bool framing_ = false;
    // Focus, blur and the page's appearance; dropping the editor ends them.
    struct Subscriptions {
        std::optional<vorn::Subscription> focus;
        std::optional<vorn::Subscription> blur;
        std::optional<vorn::Subscription> appearance;
    } subscriptions_;
    // The spell checker's pass over the unchecked blocks, a short while after the last change. One
    // task waits for it: a key moves `due` later and the task sleeps out the rest when it wakes,
    // rather than every key dropping the task, and its timer, for one of its own. A change during
    // a pass replaces the task, which ends that pass.
    struct SpellCheck {
        vorn::Task<void> task;
        vorn::Instant due;
        // When the task's sleep ends.
        vorn::Instant wakes;
        bool waiting = true;
    };
    std::optional<SpellCheck> spell_check_;
    std::shared_ptr<kept_text::KeptText> kept_text_;

    // The parts of the editor's state, each behind its own operations and in its own header, which
    // only the files of this folder include: a file pays for the parts it touches.
    std::unique_ptr<SelectionState> selection_;       // selection_state.h
    std::unique_ptr<Viewport> viewport_;              // viewport.h
    std::unique_ptr<placement::LayoutCache> layouts_; // layout_cache.h
    std::unique_ptr<AccessibleState> accessible_;     // accessible_state.h
    std::unique_ptr<PointerState> pointer_;           // pointer_state.h
    std::unique_ptr<ToolsState> tools_;               // tools_state.h
    std::unique_ptr<FindState> find_;                 // find_state.h
    std::unique_ptr<OverlayState> overlays_;          // overlay_state.h
    std::unique_ptr<TintState> tints_;                // tint_state.h
    std::unique_ptr<ProposalState> proposals_;        // proposal_state.h
    std::unique_ptr<CompanionSurface> companion_;     // companion_surface.h

    // The tests set what no operation sets so: find matches of their choosing, the caret's phase.
    friend struct testing::EditorTestView;
};

}  // namespace editor
