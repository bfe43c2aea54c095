/*
 * Declares the action types that name what the editor can be told to do. Most simple ones come
 * from two macros and carry no data; three structs written out by hand carry a heading level, an
 * alignment or a replacement word. A key or menu produces an action, and a listener on the
 * editor's root element receives it by its type. A new action therefore needs a declaration here,
 * a place in register_actions and a listener.
 */
#pragma once

// The editor's command vocabulary: its actions, their default key bindings in key context "Editor",
// and the listeners that carry them to the editor while it holds focus.

#include <cstdint>
#include <string_view>
#include <vector>

#include "util/shared_string.h"
#include "vorn/input/action.h"
#include "vorn/input/keymap.h"

namespace vorn {
class AnyElement;
}

namespace editor::actions {

// Base for actions without data. The concrete type is passed through to TypedAction, and as there
// are no members such an action can be made with empty braces, which the default argument of
// binding relies on.
template <typename A>
struct Unit : vorn::TypedAction<A> {};

// The type's name is turned into text and joined to the prefix at compile time, so MoveLeft is
// named "editor::MoveLeft". Renaming a type therefore also changes the name it is known by outside
// the code.
#define ORLITH_EDITOR_ACTION(Type)                                               \
    struct Type : Unit<Type> {                                                   \
        static constexpr std::string_view action_name = "editor::" #Type;        \
    }
// The same with a description. Adjacent string literals count as one argument, so a long text can
// be split over several lines, and commas inside the quotes do not divide it.
#define ORLITH_EDITOR_ACTION_DOC(Type, text)                                     \
    struct Type : Unit<Type> {                                                   \
        static constexpr std::string_view action_name = "editor::" #Type;        \
        static constexpr std::string_view documentation = text;                  \
    }

// Moving and selecting.
ORLITH_EDITOR_ACTION(MoveLeft);
ORLITH_EDITOR_ACTION(MoveRight);
ORLITH_EDITOR_ACTION(MoveUp);
ORLITH_EDITOR_ACTION(MoveDown);
ORLITH_EDITOR_ACTION(MoveToPreviousWordStart);
ORLITH_EDITOR_ACTION(MoveToNextWordEnd);
ORLITH_EDITOR_ACTION(MoveToLineStart);
ORLITH_EDITOR_ACTION(MoveToLineEnd);
ORLITH_EDITOR_ACTION(MoveToDocumentStart);
ORLITH_EDITOR_ACTION(MoveToDocumentEnd);
// The Select actions move the head and leave the anchor, where the Move actions leave a caret.
ORLITH_EDITOR_ACTION(SelectLeft);
ORLITH_EDITOR_ACTION(SelectRight);
ORLITH_EDITOR_ACTION(SelectUp);
ORLITH_EDITOR_ACTION(SelectDown);
ORLITH_EDITOR_ACTION(SelectToPreviousWordStart);
ORLITH_EDITOR_ACTION(SelectToNextWordEnd);
ORLITH_EDITOR_ACTION(SelectToLineStart);
ORLITH_EDITOR_ACTION(SelectToLineEnd);
ORLITH_EDITOR_ACTION(SelectToDocumentStart);
ORLITH_EDITOR_ACTION(SelectToDocumentEnd);
ORLITH_EDITOR_ACTION(PageUp);
ORLITH_EDITOR_ACTION(PageDown);

// Editing.
ORLITH_EDITOR_ACTION(DeleteBackward);
ORLITH_EDITOR_ACTION(DeleteForward);
ORLITH_EDITOR_ACTION(DeleteToPreviousWordStart);
ORLITH_EDITOR_ACTION(DeleteToNextWordEnd);
ORLITH_EDITOR_ACTION(DeleteToLineStart);
ORLITH_EDITOR_ACTION_DOC(Newline, "Splits the block at the caret (Enter).");
ORLITH_EDITOR_ACTION_DOC(LineBreak, "Inserts a hard break (Shift-Enter).");
ORLITH_EDITOR_ACTION(Undo);
ORLITH_EDITOR_ACTION(Redo);
ORLITH_EDITOR_ACTION_DOC(PasteAsPlainText, "Pastes the clipboard's plain text, without its formatting.");
// Carries no word; the editor works out which one is meant when the action arrives.
ORLITH_EDITOR_ACTION_DOC(LearnSpelling, "Adds the selected misspelled word to the platform's dictionary.");
ORLITH_EDITOR_ACTION(ToggleBold);
ORLITH_EDITOR_ACTION(ToggleItalic);
ORLITH_EDITOR_ACTION(ToggleUnderline);
ORLITH_EDITOR_ACTION(ToggleStrikethrough);
ORLITH_EDITOR_ACTION(ToggleCode);
ORLITH_EDITOR_ACTION(ToggleHighlight);
// Its listener only writes a log line, and no default key is bound to it.
ORLITH_EDITOR_ACTION(ShowCharacterPalette);
ORLITH_EDITOR_ACTION_DOC(DismissPassage,
                         "Dismisses the proposal shown, or lets go of the passage held\n"
                         "for an operation, which closes its card, as Escape closes the\n"
                         "web's edit preview and inline versions.");
ORLITH_EDITOR_ACTION_DOC(ReviewAnnotation,
                         "Opens the card of the shown annotation the caret is in, as\n"
                         "Shift-F10 opens a highlighted issue's popover on the web.");

// Blocks.
ORLITH_EDITOR_ACTION_DOC(SetParagraph, "Makes the selected textblocks paragraphs.");
ORLITH_EDITOR_ACTION_DOC(ToggleCodeBlock, "Makes the selected textblocks a code block, or paragraphs again.");
ORLITH_EDITOR_ACTION_DOC(ToggleQuote, "Quotes the selected blocks, or takes them out of their quote.");
ORLITH_EDITOR_ACTION_DOC(InsertSceneBreak, "Replaces the selection with a horizontal rule, the web's Scene\nbreak.");
// Both list actions lead to one command, told apart by a flag for numbering.
ORLITH_EDITOR_ACTION(ToggleBulletedList);
ORLITH_EDITOR_ACTION(ToggleNumberedList);
// Its listener tries to accept a shown proposal first, and outside a list it passes the action on.
ORLITH_EDITOR_ACTION_DOC(IndentListItem, "Nests the selected list items in the item before (Tab).");
ORLITH_EDITOR_ACTION_DOC(OutdentListItem, "Moves the selected list items out a level (Shift-Tab).");

#undef ORLITH_EDITOR_ACTION
#undef ORLITH_EDITOR_ACTION_DOC

// The three actions with data are made only in code (the menus and tools build them), so no key
// binding file can name them.
struct ToggleHeading : vorn::TypedAction<ToggleHeading> {
    static constexpr std::string_view action_name = "editor::ToggleHeading";
    static constexpr std::string_view documentation =
        "Makes the selected textblocks headings of a level, or paragraphs again\nwhere they already are.";
    // Marks the type as one that cannot be built from JSON, as it has no default value to start
    // from.
    static constexpr bool json_buildable = false;
    // The level is required and stored as given; the default keys pass 1 to 6. Being explicit, the
    // constructor keeps a bare number from turning into an action.
    explicit ToggleHeading(std::uint8_t level) : level(level) {}
    std::uint8_t level = 1;
    // Compares the level too, so ToggleHeading(2) and ToggleHeading(3) are different actions
    // although they share a name.
    friend bool operator==(ToggleHeading const& a, ToggleHeading const& b) { return a.level == b.level; }
};

struct AlignText : vorn::TypedAction<AlignText> {
    static constexpr std::string_view action_name = "editor::AlignText";
    static constexpr std::string_view documentation = "Aligns the selected paragraphs and headings.";
    static constexpr bool json_buildable = false;
    // Stores the number unchanged; the listener caps it at 3 before turning it into a text
    // alignment.
    explicit AlignText(std::uint8_t alignment) : alignment(alignment) {}
    // 0 left, 1 center, 2 right, 3 justify, as a textblock's alignment.
    std::uint8_t alignment = 0;
    // Two alignments are equal only with the same number, which keeps the four alignment keys
    // distinct.
    friend bool operator==(AlignText const& a, AlignText const& b) { return a.alignment == b.alignment; }
};

struct CorrectSpelling : vorn::TypedAction<CorrectSpelling> {
    static constexpr std::string_view action_name = "editor::CorrectSpelling";
    static constexpr std::string_view documentation =
        "Replaces the selected misspelled word with one of the spell checker's\nguesses.";
    static constexpr bool json_buildable = false;
    // Takes the text by value and moves it into the action, which then holds it until the listener
    // reads it.
    explicit CorrectSpelling(util::SharedString replacement) : replacement(std::move(replacement)) {}
    util::SharedString replacement;
    // Equality goes by the replacement, so two guesses for the same word make different actions.
    friend bool operator==(CorrectSpelling const& a, CorrectSpelling const& b) { return a.replacement == b.replacement; }
};

// The editor's default bindings, all in key context "Editor", in the order they are added.
std::vector<vorn::KeyBinding> key_bindings();

// Adds every action type of the editor to the program's registrations.
void register_actions();

}  // namespace editor::actions
