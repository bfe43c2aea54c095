// The editor's actions, their default key bindings and their registration.

#include "editor/actions.h"

#include <array>

#include <fmt/format.h>

#include "editor/commands/formatting.h"
#include "editor/commands/lists.h"
#include "editor/editing.h"
#include "editor/editor.h"
#include "ui/text_editing/actions.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/window.h"

namespace editor::actions {

namespace {

using motion::Motion;
using text_kind = commands::formatting::TextblockKind;

// Builds the editor's default key bindings and registers its action types. Every binding is tied
// to this key context, so the keys apply where an element declares the same name; changing the
// string here alone would cut the bindings off from it. The keystrokes lead to actions, and the
// listeners on the editor's root element carry those out. An action can be registered without
// having a key, as the scene break is, and is then reached by other means.
constexpr std::string_view context = "Editor";

// Makes a binding in the editor's context. The default argument is only instantiated when it is
// used, so actions without a default constructor, such as AlignText, work as long as the call
// passes a value.
template <typename A>
vorn::KeyBinding binding(std::string_view keystroke, A action = {})
{
    return vorn::KeyBinding::make(keystroke, std::move(action), context);
}

}  // namespace

// Returns a fresh list on each call: general keys first, then the six heading levels, then this
// desktop's own motion keys. An action may appear under several keys, as LineBreak and Redo do.
std::vector<vorn::KeyBinding> key_bindings()
{
    using namespace ui::text_editing;
    // Select All, Copy, Cut and Paste come from ui::text_editing through the using directive. A
    // name declared in both namespaces would mean the editor's action here, since its namespace is
    // searched first.
    std::vector<vorn::KeyBinding> out{
        binding<MoveLeft>("left"),
        binding<MoveRight>("right"),
        binding<MoveUp>("up"),
        binding<MoveDown>("down"),
        binding<SelectLeft>("shift-left"),
        binding<SelectRight>("shift-right"),
        binding<SelectUp>("shift-up"),
        binding<SelectDown>("shift-down"),
        binding<PageUp>("pageup"),
        binding<PageDown>("pagedown"),
        binding<DeleteBackward>("backspace"),
        binding<DeleteBackward>("shift-backspace"),
        binding<DeleteForward>("delete"),
        binding<Newline>("enter"),
        binding<LineBreak>("shift-enter"),
        binding<LineBreak>("secondary-enter"),
        binding<SelectAll>("secondary-a"),
        binding<DismissPassage>("escape"),
        binding<ReviewAnnotation>("shift-f10"),
        binding<Undo>("secondary-z"),
        binding<Redo>("secondary-shift-z"),
        binding<Copy>("secondary-c"),
        binding<Cut>("secondary-x"),
        binding<Paste>("secondary-v"),
        binding<ToggleBold>("secondary-b"),
        binding<ToggleItalic>("secondary-i"),
        binding<ToggleUnderline>("secondary-u"),
        binding<ToggleStrikethrough>("secondary-shift-s"),
        binding<ToggleCode>("secondary-e"),
        binding<ToggleHighlight>("secondary-shift-h"),
        binding<SetParagraph>("secondary-alt-0"),
        binding<ToggleCodeBlock>("secondary-alt-c"),
        binding<ToggleQuote>("secondary-shift-b"),
        binding<ToggleBulletedList>("secondary-*"),
        binding<ToggleNumberedList>("secondary-&"),
        binding<IndentListItem>("tab"),
        binding<OutdentListItem>("shift-tab"),
        binding("secondary-shift-l", AlignText(0)),
        binding("secondary-shift-e", AlignText(1)),
        binding("secondary-shift-r", AlignText(2)),
        binding("secondary-shift-j", AlignText(3)),
    };
    // Covers levels 1 to 6, next to the paragraph's 0 above. fmt writes a uint8_t as a number, so
    // level 3 gives the keystroke "secondary-alt-3" and the action ToggleHeading(3).
    for (std::uint8_t level = 1; level <= 6; ++level) {
        out.push_back(binding(fmt::format("secondary-alt-{}", level), ToggleHeading(level)));
    }
    // The keys of this desktop: Ctrl moves and deletes by words, Home and End go to the row's
    // ends, Ctrl with Home and End to the page's, and Ctrl-Y redoes as well as Ctrl-Shift-Z.
    // Ctrl-A and Ctrl-E stay Select All and inline code, and there is no character palette to bind.
    std::vector<vorn::KeyBinding> motion{
        binding<MoveToPreviousWordStart>("ctrl-left"),
        binding<MoveToNextWordEnd>("ctrl-right"),
        binding<SelectToPreviousWordStart>("ctrl-shift-left"),
        binding<SelectToNextWordEnd>("ctrl-shift-right"),
        binding<DeleteToPreviousWordStart>("ctrl-backspace"),
        binding<DeleteToNextWordEnd>("ctrl-delete"),
        binding<MoveToLineStart>("home"),
        binding<MoveToLineEnd>("end"),
        binding<SelectToLineStart>("shift-home"),
        binding<SelectToLineEnd>("shift-end"),
        binding<DeleteToLineStart>("ctrl-shift-backspace"),
        binding<MoveToDocumentStart>("ctrl-home"),
        binding<MoveToDocumentEnd>("ctrl-end"),
        binding<SelectToDocumentStart>("ctrl-shift-home"),
        binding<SelectToDocumentEnd>("ctrl-shift-end"),
        binding<PasteAsPlainText>("ctrl-shift-v"),
        binding<Redo>("ctrl-y"),
    };
    // Appended at the end, so the order of the list stays general keys, headings, motions. The
    // local vector is spent after this.
    std::ranges::move(motion, std::back_inserter(out));
    return out;
}

// Registers by type alone, so no action value is needed and the ones that carry data can be listed
// too. A new action in the header has to be added to one of these lists as well as given a
// listener.
void register_actions()
{
    // Moving, selecting and paging. Select All is left out, being declared in ui::text_editing and
    // not among the editor's own actions.
    vorn::register_actions<MoveLeft, MoveRight, MoveUp, MoveDown, MoveToPreviousWordStart, MoveToNextWordEnd,
                           MoveToLineStart, MoveToLineEnd, MoveToDocumentStart, MoveToDocumentEnd, SelectLeft,
                           SelectRight, SelectUp, SelectDown, SelectToPreviousWordStart, SelectToNextWordEnd,
                           SelectToLineStart, SelectToLineEnd, SelectToDocumentStart, SelectToDocumentEnd, PageUp,
                           PageDown>();
    // Editing. Copy, Cut and Paste are likewise not the editor's own, but PasteAsPlainText is and
    // belongs here.
    vorn::register_actions<DeleteBackward, DeleteForward, DeleteToPreviousWordStart, DeleteToNextWordEnd,
                           DeleteToLineStart, Newline, LineBreak, Undo, Redo, PasteAsPlainText, CorrectSpelling,
                           LearnSpelling, ToggleBold, ToggleItalic, ToggleUnderline, ToggleStrikethrough, ToggleCode,
                           ToggleHighlight, ShowCharacterPalette, DismissPassage, ReviewAnnotation>();
    // Blocks. InsertSceneBreak is registered although key_bindings gives it no key.
    vorn::register_actions<SetParagraph, ToggleHeading, ToggleCodeBlock, AlignText, ToggleQuote, InsertSceneBreak,
                           ToggleBulletedList, ToggleNumberedList, IndentListItem, OutdentListItem>();
}

}  // namespace editor::actions
