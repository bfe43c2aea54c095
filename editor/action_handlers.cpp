// The editor's action listeners for navigation, editing and blocks.

#include "editor/action_handlers.h"

#include "editor/actions.h"
#include "editor/commands/formatting.h"
#include "editor/commands/lists.h"
#include "editor/commands/text.h"
#include "editor/editing.h"
#include "editor/movement.h"
#include "ui/text_editing/actions.h"
#include "util/log.h"

namespace editor::actions {

namespace {

using motion::Motion;
using document::Position;
using Ctx = vorn::Context<Editor>;

// Attaches one listener per action type to the editor's root element and turns each action into
// calls on the editor. Every listener goes through this helper, which wraps the handler in
// focused, so handlers run only while the editor has focus and after it has been marked as
// touched. The other helpers build on it for the recurring shapes: caret moves, selection moves,
// deletions, mark toggles and block commands. The element is passed by value and handed back, so
// each step has to take the result of the one before.
template <typename A, typename H>
vorn::Div on(vorn::Div element, Ctx& cx, H handler)
{
    return std::move(element).on_action<A>(focused<A>(cx, std::move(handler)));
}

// A caret at the motion's target from the head.
template <typename A>
vorn::Div caret_to(vorn::Div element, Ctx& cx, Motion motion)
{
    // The motion is captured by value because the listener outlives this call.
    return on<A>(std::move(element), cx, [motion](Editor& e, A const&, vorn::Window&, Ctx& cx) {
        // The motion starts from the head, so with a selection standing the anchor plays no part
        // in where the caret lands.
        Position const p = e.motion_target(motion, e.selection().head).position;
        // Both ends at the same position make a caret; any selection collapses.
        e.select(p, p, cx);
    });
}

// The head at the motion's target; vertical motions keep their goal.
template <typename A>
vorn::Div head_to(vorn::Div element, Ctx& cx, Motion motion)
{
    return on<A>(std::move(element), cx, [motion](Editor& e, A const&, vorn::Window&, Ctx& cx) {
        // Taken before select runs, as the motion has to be measured from the old head.
        motion::Target const target = e.motion_target(motion, e.selection().head);
        // The anchor is passed back unchanged, so repeated motions grow or shrink one selection.
        e.select(e.selection().anchor, target.position, cx);
        // Stored after select, so this motion's goal is the one in place for the next. A run of Up
        // or Down can then aim for the same x across a shorter row.
        e.keep_goal_x(target.goal_x);
    });
}

// Deletes by a motion's extent. The flag has to agree with the motion's direction, since it alone
// picks the editor method: PreviousWordStart goes with true, NextWordEnd with false.
template <typename A>
vorn::Div deleting(vorn::Div element, Ctx& cx, Motion motion, bool backward)
{
    return on<A>(std::move(element), cx, [motion, backward](Editor& e, A const&, vorn::Window& w, Ctx& cx) {
        backward ? e.delete_backward(motion, w, cx) : e.delete_forward(motion, w, cx);
    });
}

// The mark is captured when the listener is built, so one handler shape serves every mark and the
// action itself carries nothing.
template <typename A>
vorn::Div mark(vorn::Div element, Ctx& cx, document::Mark m)
{
    return on<A>(std::move(element), cx, [m](Editor& e, A const&, vorn::Window& w, Ctx& cx) { e.toggle_mark(m, w, cx); });
}

// A block command over the selection, its outcome handled the one way.
template <typename A, typename F>
vorn::Div block(vorn::Div element, Ctx& cx, F command)
{
    // The command gets the document, anchor, head and action and returns an outcome without
    // touching the editor. Only apply_or_ring acts on it, so a new block command needs no handling
    // of its own for failure.
    return on<A>(std::move(element), cx, [command](Editor& e, A const& action, vorn::Window& w, Ctx& cx) {
        e.apply_or_ring(command(e.document(), e.selection().anchor, e.selection().head, action), w, cx);
    });
}

}  // namespace

// Adds the listeners for moving, selecting and paging. Those that place the caret pass one
// position twice to select, and those that extend keep the anchor.
vorn::Div handle_navigation(vorn::Div el, Ctx& cx)
{
    // Makes a handler for a motion that move_caret carries out itself. The inner lambda is
    // generic, so the same one fits all four action types.
    auto move = [](Motion motion) {
        return [motion](Editor& e, auto const&, vorn::Window&, Ctx& cx) { e.move_caret(motion, cx); };
    };
    el = on<MoveLeft>(std::move(el), cx, move(Motion::PreviousCharacter));
    el = on<MoveRight>(std::move(el), cx, move(Motion::NextCharacter));
    el = on<MoveUp>(std::move(el), cx, move(Motion::Up));
    el = on<MoveDown>(std::move(el), cx, move(Motion::Down));
    // Word and line moves go through motion_target from the head rather than through move_caret.
    el = caret_to<MoveToPreviousWordStart>(std::move(el), cx, Motion::PreviousWordStart);
    el = caret_to<MoveToNextWordEnd>(std::move(el), cx, Motion::NextWordEnd);
    el = caret_to<MoveToLineStart>(std::move(el), cx, Motion::LineStart);
    el = caret_to<MoveToLineEnd>(std::move(el), cx, Motion::LineEnd);
    // The page's start is the column's top: the title above the first line shows whole, where
    // revealing the caret alone would leave it cut at the view's edge.
    el = on<MoveToDocumentStart>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        // The caret is placed first and the scroll asked for after it, so the request for the top
        // is the later of the two.
        e.select(e.first_text_position(), e.first_text_position(), cx);
        e.scroll_to(0.0f);
    });
    el = on<MoveToDocumentEnd>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.last_text_position(), e.last_text_position(), cx);
    });
    // Steps the head over the blocks directly, with no motion target and so no goal to keep: with
    // anchor 5 and head 8 in a plain run of text, the head goes back and the anchor stays at 5.
    el = on<SelectLeft>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.selection().anchor, movement::previous_character(e.blocks().blocks, e.selection().head), cx);
    });
    el = on<SelectRight>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.selection().anchor, movement::next_character(e.blocks().blocks, e.selection().head), cx);
    });
    // Vertical selection needs the goal that head_to stores; the word and line variants share the
    // helper and store whatever goal their target carries.
    el = head_to<SelectUp>(std::move(el), cx, Motion::Up);
    el = head_to<SelectDown>(std::move(el), cx, Motion::Down);
    el = head_to<SelectToPreviousWordStart>(std::move(el), cx, Motion::PreviousWordStart);
    el = head_to<SelectToNextWordEnd>(std::move(el), cx, Motion::NextWordEnd);
    el = head_to<SelectToLineStart>(std::move(el), cx, Motion::LineStart);
    el = head_to<SelectToLineEnd>(std::move(el), cx, Motion::LineEnd);
    el = on<SelectToDocumentStart>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.selection().anchor, e.first_text_position(), cx);
        // Scrolls to the column's top for the same reason as the plain move to the document's
        // start.
        e.scroll_to(0.0f);
    });
    el = on<SelectToDocumentEnd>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.selection().anchor, e.last_text_position(), cx);
    });
    // The anchor goes to the first text position and the head to the last, so extending afterwards
    // moves the end of the selection.
    el = on<ui::text_editing::SelectAll>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.select(e.first_text_position(), e.last_text_position(), cx);
    });
    // The number is in pages and its sign gives the direction: -1 is one page up, 1 is one page
    // down.
    el = on<PageUp>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) { e.page_scroll(-1.0f, cx); });
    el = on<PageDown>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) { e.page_scroll(1.0f, cx); });
    return el;
}

// Adds the listeners for deleting, breaking lines, history, the clipboard, spelling and marks.
// Handlers that can find nothing to do either ring the bell or let the action go on to the
// enclosing elements.
vorn::Div handle_editing(vorn::Div el, Ctx& cx)
{
    el = deleting<DeleteBackward>(std::move(el), cx, Motion::PreviousCharacter, true);
    el = deleting<DeleteForward>(std::move(el), cx, Motion::NextCharacter, false);
    el = deleting<DeleteToPreviousWordStart>(std::move(el), cx, Motion::PreviousWordStart, true);
    el = deleting<DeleteToNextWordEnd>(std::move(el), cx, Motion::NextWordEnd, false);
    el = deleting<DeleteToLineStart>(std::move(el), cx, Motion::LineStart, true);
    // Goes through block, so a newline that cannot be made is dealt with by apply_or_ring like any
    // other command.
    el = block<Newline>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        return editing::newline(doc, a, h);
    });
    el = on<LineBreak>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // Both ends of the selection are passed, so the break goes in over the selected range
        // rather than only at the head.
        e.insert(e.selection().anchor, e.selection().head, "\n", w, cx);
    });
    el = on<Undo>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // A false result means nothing was undone, and the bell tells the user that the key was
        // received.
        if (!e.undo_latest(cx)) {
            Editor::bell(w);
        }
    });
    el = on<Redo>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        if (!e.redo(cx)) {
            Editor::bell(w);
        }
    });
    el = on<ui::text_editing::Copy>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        e.copy(cx);
    });
    el = on<ui::text_editing::Cut>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // Deletes only after copy reports success, so text that did not reach the clipboard stays
        // in the document.
        if (e.copy(cx)) {
            // The ends are put in document order first: a selection made backwards, with anchor 9
            // and head 4, gives the range 4 to 9.
            e.apply_or_ring(commands::applies(commands::delete_range(e.document(),
                                                                     std::min(e.selection().anchor, e.selection().head),
                                                                     std::max(e.selection().anchor, e.selection().head))),
                            w, cx);
        }
    });
    el = on<ui::text_editing::Paste>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // The flag is the only difference between the two pastes: true here keeps formatting,
        // false below asks for plain text.
        e.paste_clipboard(true, w, cx);
    });
    el = on<PasteAsPlainText>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        e.paste_clipboard(false, w, cx);
    });
    // Names its action type instead of using auto, because it reads the replacement the action
    // carries.
    el = on<CorrectSpelling>(std::move(el), cx, [](Editor& e, CorrectSpelling const& a, vorn::Window& w, Ctx& cx) {
        e.correct_spelling(a.replacement.view(), w, cx);
    });
    el = on<LearnSpelling>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) { e.learn_spelling(cx); });
    el = mark<ToggleBold>(std::move(el), cx, document::Mark::bold());
    el = mark<ToggleItalic>(std::move(el), cx, document::Mark::italic());
    el = mark<ToggleUnderline>(std::move(el), cx, document::Mark::underline());
    el = mark<ToggleStrikethrough>(std::move(el), cx, document::Mark::strike());
    el = mark<ToggleCode>(std::move(el), cx, document::Mark::code());
    el = mark<ToggleHighlight>(std::move(el), cx, document::Mark::highlight());
    el = on<ShowCharacterPalette>(std::move(el), cx, [](Editor&, auto const&, vorn::Window&, Ctx&) {
        util::log::info("editor::input", "this desktop has no character palette to open");
    });
    el = on<DismissPassage>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        // With no proposal or passage to let go of, Escape is passed on, so an enclosing element
        // can still use it.
        if (!e.dismiss_passage(cx)) {
            cx->propagate();
        }
    });
    el = on<ReviewAnnotation>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window&, Ctx& cx) {
        // Passed on in the same way when no annotation's card could be opened.
        if (!e.review_annotation(cx)) {
            cx->propagate();
        }
    });
    return el;
}

// Adds the listeners for block kinds, alignment, quotes and lists. Those made with block only
// choose a command; the two that indent and outdent first decide whether the key is theirs.
vorn::Div handle_blocks(vorn::Div el, Ctx& cx)
{
    using commands::formatting::TextblockKind;
    el = block<SetParagraph>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        // The last argument is the heading level, which has no meaning for a paragraph and is
        // given as 0.
        return commands::formatting::toggle_textblock_kind(doc, a, h, TextblockKind::Paragraph, 0);
    });
    el = block<ToggleHeading>(std::move(el), cx, [](auto const& doc, Position a, Position h, ToggleHeading const& t) {
        return commands::formatting::toggle_textblock_kind(doc, a, h, TextblockKind::Heading, t.level);
    });
    el = block<ToggleCodeBlock>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        return commands::formatting::toggle_textblock_kind(doc, a, h, TextblockKind::CodeBlock, 0);
    });
    el = block<AlignText>(std::move(el), cx, [](auto const& doc, Position a, Position h, AlignText const& t) {
        // Caps the value before the cast, so the enum never gets a number above 3: 2 stays 2,
        // while 7 becomes 3, which is justify. The explicit int lets min take the byte and the
        // literal together.
        return commands::formatting::set_alignment(doc, a, h, static_cast<document::TextAlign>(std::min<int>(t.alignment, 3)));
    });
    el = block<ToggleQuote>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        return commands::formatting::toggle_quote(doc, a, h);
    });
    el = block<InsertSceneBreak>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        return editing::scene_break(doc, a, h);
    });
    el = block<ToggleBulletedList>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        // The flag selects the kind of list: false for bulleted, true for numbered.
        return commands::lists::toggle_list(doc, a, h, false);
    });
    el = block<ToggleNumberedList>(std::move(el), cx, [](auto const& doc, Position a, Position h, auto const&) {
        return commands::lists::toggle_list(doc, a, h, true);
    });
    el = on<IndentListItem>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // Comes first because Tab also accepts a shown proposal. Once one is accepted the key is
        // spent and must not indent as well.
        if (e.accept_shown_proposal(w, cx)) {
            return;
        }
        // Outside a list there is nothing to nest, so the action is passed on without a bell and
        // an enclosing element can take it.
        if (!editing::in_list(e.document(), e.selection().anchor, e.selection().head)) {
            return cx->propagate();
        }
        e.apply_or_ring(editing::indent(e.document(), e.selection().anchor, e.selection().head), w, cx);
    });
    el = on<OutdentListItem>(std::move(el), cx, [](Editor& e, auto const&, vorn::Window& w, Ctx& cx) {
        // Outdenting has no proposal step; it only checks for a list before lifting the items.
        if (!editing::in_list(e.document(), e.selection().anchor, e.selection().head)) {
            return cx->propagate();
        }
        e.apply_or_ring(commands::lists::lift_list_items(e.document(), e.selection().anchor, e.selection().head), w, cx);
    });
    return el;
}

}  // namespace editor::actions
