// The keymap's precedence and bindings.

#include <gtest/gtest.h>

#include "vorn/input/keymap.h"
#include "vorn/input/no_action.h"
#include "vorn/input/tests/context_stack.h"
#include "vorn/input/tests/test_actions.h"

namespace vorn {
namespace {

using namespace test_actions;

using testing::stack;

// Splits at each single space. Two spaces in a row, or an empty text, would pass an empty piece to
// Keystroke::parse, whose result is dereferenced unchecked. Binding texts are more lenient, as the
// two-spaces case below shows.
TypedKeystrokes typed(std::string_view text)
{
    TypedKeystrokes keystrokes;
    std::size_t start = 0;
    // For "ctrl-k 1", 8 characters long, the pieces end at 6 and 8. Start then becomes 9, which is
    // past the size and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        keystrokes.push_back(*Keystroke::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return keystrokes;
}

// The names of the resolved bindings, highest precedence first, and "pending" when a longer binding
// could still complete.
std::vector<std::string> resolve(Keymap const& keymap, std::string_view input, std::vector<KeyContext> const& contexts)
{
    auto keys = typed(input);
    auto resolution = keymap.resolve_bindings_for_input(keys, contexts);
    std::vector<std::string> names;
    for (auto const& binding : resolution.bindings) {
        std::string name(binding.action().name());
        // GoTo actions share one name, so the line is appended to tell them apart.
        if (auto const* go = binding.action().as<GoTo>()) {
            name += std::to_string(go->line);
        }
        names.push_back(name);
    }
    // Comes last, after the bindings, so the expected lists have to put it there too.
    if (resolution.pending) {
        names.push_back("pending");
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(KeymapTest, BindingPrecedence)
{
    struct Case {
        char const* name;
        // In the order they are added, which decides between bindings of equal depth.
        std::vector<KeyBinding> bindings;
        std::string_view input;
        // Outermost context first, as the predicates read them.
        std::vector<KeyContext> contexts;
        Names expected;
    };
    // Bindings rank by the depth at which their context holds, then by which was added later. One
    // without a context counts as innermost: in the stack Workspace, Editor it has depth 2 and
    // beats a later binding for Workspace at depth 1. NoAction removes what ranks below it and
    // leaves what ranks above; Unbind does the same, but only for the action it names. A longer
    // binding makes the input pending only if it was added after the binding already matched, and
    // a later NoAction on the same longer keys cancels that.
    Case const cases[] = {
        {"later wins without context",
         {KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", Redo{})},
         "ctrl-z",
         stack({"Workspace"}),
         {"editor::Redo", "editor::Undo"}},
        {"equal depth: later wins",
         {KeyBinding::make("ctrl-z", Undo{}, "Editor"), KeyBinding::make("ctrl-z", Redo{})},
         "ctrl-z",
         stack({"Workspace", "Editor"}),
         {"editor::Redo", "editor::Undo"}},
        {"deeper context wins over a later binding",
         {KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", Redo{}, "Workspace")},
         "ctrl-z",
         stack({"Workspace", "Editor"}),
         {"editor::Undo", "editor::Redo"}},
        {"a binding without context ranks innermost",
         {KeyBinding::make("ctrl-z", Undo{}, "Editor"), KeyBinding::make("ctrl-z", Redo{})},
         "ctrl-z",
         stack({"Editor", "Dialog"}),
         {"editor::Redo", "editor::Undo"}},
        {"a context that does not hold",
         {KeyBinding::make("ctrl-z", Undo{}, "Dialog")},
         "ctrl-z",
         stack({"Editor"}),
         {}},
        {"NoAction above removes",
         {KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", NoAction{})},
         "ctrl-z",
         stack({"Editor"}),
         {}},
        {"NoAction below leaves the binding",
         {KeyBinding::make("ctrl-z", NoAction{}), KeyBinding::make("ctrl-z", Undo{})},
         "ctrl-z",
         stack({"Editor"}),
         {"editor::Undo"}},
        {"NoAction in a deeper context removes a later shallow binding",
         {KeyBinding::make("ctrl-z", NoAction{}, "Editor"), KeyBinding::make("ctrl-z", Undo{}, "Workspace")},
         "ctrl-z",
         stack({"Workspace", "Editor"}),
         {}},
        {"Unbind removes its action only",
         {KeyBinding::make("ctrl-z", Undo{}, "Editor"), KeyBinding::make("ctrl-z", Redo{}),
          KeyBinding::make("ctrl-z", Unbind("editor::Undo"))},
         "ctrl-z",
         stack({"Editor"}),
         {"editor::Redo"}},
        {"Unbind naming another action removes nothing",
         {KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", Unbind("editor::Redo"))},
         "ctrl-z",
         stack({"Editor"}),
         {"editor::Undo"}},
        {"Unbind ranked below does not remove",
         {KeyBinding::make("ctrl-z", Unbind("editor::Undo")), KeyBinding::make("ctrl-z", Undo{})},
         "ctrl-z",
         stack({"Editor"}),
         {"editor::Undo"}},
        {"a longer binding added later keeps the input pending",
         {KeyBinding::make("ctrl-k", Redo{}), KeyBinding::make("ctrl-k 1", Undo{})},
         "ctrl-k",
         stack({"Editor"}),
         {"editor::Redo", "pending"}},
        {"a pending match older than the result is skipped",
         {KeyBinding::make("ctrl-k 1", Undo{}), KeyBinding::make("ctrl-k", Redo{})},
         "ctrl-k",
         stack({"Editor"}),
         {"editor::Redo"}},
        {"a completed sequence",
         {KeyBinding::make("ctrl-k 1", Undo{})},
         "ctrl-k 1",
         stack({"Editor"}),
         {"editor::Undo"}},
        {"a later pending NoAction clears pending",
         {KeyBinding::make("ctrl-k 1", Undo{}), KeyBinding::make("ctrl-k 1", NoAction{})},
         "ctrl-k",
         stack({"Editor"}),
         {}},
        {"an earlier pending NoAction does not",
         {KeyBinding::make("ctrl-k 1", NoAction{}), KeyBinding::make("ctrl-k 1", Undo{})},
         "ctrl-k",
         stack({"Editor"}),
         {"pending"}},
        {"two spaces between keystrokes",
         {KeyBinding::make("ctrl-k  1", Undo{})},
         "ctrl-k 1",
         stack({}),
         {"editor::Undo"}},
        {"a blank binding never matches",
         {KeyBinding::make("  ", Undo{})},
         "a",
         stack({}),
         {}},
    };
    for (auto const& c : cases) {
        // A fresh keymap for each case, so that bindings of earlier cases cannot affect the order
        // of later ones.
        Keymap keymap;
        keymap.add_bindings(c.bindings);
        EXPECT_EQ(resolve(keymap, c.input, c.contexts), c.expected) << c.name;
    }
}

TEST(KeymapTest, BindingsForAnActionLeaveOutRemovedOnes)
{
    Keymap keymap;
    // Two bindings for Undo, one of them with a context, and two GoTo bindings that differ only in
    // their line.
    keymap.add_bindings({KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-shift-z", Undo{}, "Editor"),
                         KeyBinding::make("ctrl-g", GoTo(1)), KeyBinding::make("ctrl-h", GoTo(2))});
    // No context stack is given when looking up by action, so a removal counts only if its own
    // context covers the binding's. The Unbind has no context and covers the plain ctrl-z; "Editor
    // || Dialog" covers "Editor", so ctrl-shift-z goes as well.
    keymap.add_bindings({KeyBinding::make("ctrl-z", Unbind("editor::Undo")),
                         KeyBinding::make("ctrl-shift-z", NoAction{}, "Editor || Dialog")});
    // The version counts the two calls that added bindings, not the six bindings.
    EXPECT_EQ(keymap.version(), 2u);
    EXPECT_TRUE(keymap.bindings_for_action(Undo{}).empty());
    // Actions are matched by value and not just by type: GoTo(1) on ctrl-g is not returned for
    // GoTo(2).
    ASSERT_EQ(keymap.bindings_for_action(GoTo(2)).size(), 1u);
    EXPECT_EQ(unparse(keymap.bindings_for_action(GoTo(2))[0]->keystrokes()), "ctrl-h");

    Keymap narrower;
    narrower.add_bindings({KeyBinding::make("ctrl-z", Undo{}), KeyBinding::make("ctrl-z", NoAction{}, "Editor")});
    EXPECT_EQ(narrower.bindings_for_action(Undo{}).size(), 1u) << "a NoAction with context leaves a binding without";
}

TEST(KeymapTest, BindingsCopyTheirActionAndShareThePredicate)
{
    KeyBinding const binding = KeyBinding::make("ctrl-g", GoTo(7), "Editor");
    KeyBinding const copy = binding;
    // Each copy owns a separate action object, equal in value but at another address.
    EXPECT_NE(&copy.action(), &binding.action());
    EXPECT_TRUE(copy.action().partial_eq(binding.action()));
    EXPECT_EQ(copy.predicate(), binding.predicate());
    // Equality needs the same type as well as the same content, as the NoAction and Unbind checks
    // that follow show.
    EXPECT_FALSE(GoTo(1).partial_eq(GoTo(2)));
    EXPECT_FALSE(NoAction().partial_eq(Unbind("x")));
    EXPECT_TRUE(Unbind("x").partial_eq(Unbind("x")));
    EXPECT_FALSE(Unbind("x").partial_eq(Unbind("y")));

    // Unlike make, load hands the failure back to the caller. The error names only the keystroke
    // that failed, here the second of the two, and not the whole text.
    auto failed = KeyBinding::load("ctrl-a b-c", std::make_unique<Undo>(), nullptr, false, std::nullopt,
                                   DummyKeyboardMapper());
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().keystroke, "b-c");
}

TEST(KeymapDeathTest, ABindingTextThatDoesNotParseStopsTheProgram)
{
    // The expected text is a regular expression, so its parentheses and braces are escaped.
    EXPECT_DEATH(KeyBinding::make("ctrl-a-b", Undo{}),
                 "called `Result::unwrap\\(\\)` on an `Err` value: InvalidKeystrokeError \\{ keystroke: \"ctrl-a-b\" \\}");
    // The keystroke is fine here; it is the unfinished context predicate that stops the program,
    // with the predicate parser's own message.
    EXPECT_DEATH(KeyBinding::make("ctrl-a", Undo{}, "Editor &&"), "unexpected end");
}

TEST(KeymapDeathTest, AddingBindingsWhileAMatchReadsTheKeymapStops)
{
    KeymapCell cell;
    // The borrow has to be held in a variable: as a temporary it would end before add_bindings
    // runs and nothing would stop. The block runs in a child process, so the cell out here is
    // never borrowed.
    EXPECT_DEATH(
        {
            auto reading = cell.borrow();
            cell.add_bindings({KeyBinding::make("a", Undo{})});
        },
        "already borrowed");
}

}  // namespace
}  // namespace vorn
