// Key contexts and their predicates.

#include <gtest/gtest.h>

#include "vorn/input/key_context.h"
#include "vorn/input/tests/context_stack.h"

namespace vorn {
namespace {

// Parses key contexts and the predicates written over them, then evaluates the predicates against
// stacks of contexts listed from the outermost to the innermost. Contexts for the parsing test
// come from this helper, which records a text that does not parse as a failure and carries on with
// an empty context. The predicate tests check evaluation first, then error messages and grouping,
// then how deep in a stack a predicate matches and whether one predicate covers another. The last
// test bounds how deeply an expression may nest.
KeyContext context(std::string_view text)
{
    auto parsed = KeyContext::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(KeyContext());
}

using testing::stack;

TEST(KeyContextTest, ParsesIdentifiersAndPairsKeepingTheFirstEntryOfAKey)
{
    // Spaces and tabs separate entries but may also surround the equals sign, so "mode = full" is
    // one pair and not three identifiers. Letters outside ASCII, digits and underscores may be
    // part of a name.
    KeyContext const parsed = context("  Editor mode = full\tkind=x Éditeur_2 ");
    EXPECT_TRUE(parsed.contains("Editor"));
    // A bare identifier is present but has no value, which get reports as nullopt.
    EXPECT_FALSE(parsed.get("Editor").has_value());
    EXPECT_EQ(parsed.get("mode"), util::SharedString("full"));
    EXPECT_EQ(parsed.get("kind"), util::SharedString("x"));
    EXPECT_TRUE(parsed.contains("Éditeur_2"));

    // The bare "a" came first, so the later "a=1" does not give it a value.
    EXPECT_FALSE(context("a a=1").get("a").has_value());
    EXPECT_EQ(context("a=1 a=2").get("a"), util::SharedString("1"));
    EXPECT_TRUE(context("").empty());

    KeyContext pane = context("Pane");
    pane.extend(context("Editor Pane=x"));
    // Extending follows the same rule: Pane is already there, so "Pane=x" is dropped and only
    // Editor is added.
    EXPECT_EQ(pane.entries().size(), 2u);
    EXPECT_EQ(KeyContext::new_with_defaults().get("os"), util::SharedString("linux"));
}

TEST(KeyContextTest, RefusesAnOperatorCharacterInsteadOfReadingItForever)
{
    // An operator character is refused at the start of the text, inside a name and after a space
    // alike.
    for (std::string_view text : {"Editor && submits", "!Dialog", "a>b", "x (y)"}) {
        auto parsed = KeyContext::parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().message().find("unexpected character"), std::string::npos) << text;
    }
}

TEST(ContextPredicateTest, EvaluatesAgainstContextStacks)
{
    struct Case {
        std::string_view predicate;
        // Outermost context first; the last one is the innermost.
        std::vector<KeyContext> stack;
        bool holds;
    };
    // Names joined by && must be found in one context, so submits on Workspace does not help
    // TextArea. Each side of > needs a context of its own, which is why one Editor cannot satisfy
    // "Editor > Editor". A negation looks at the outer contexts too: Dialog in the middle of the
    // stack makes !Dialog fail. A key that is missing or has no value counts as different for !=.
    // On an empty stack nothing holds, not even a negation.
    Case const cases[] = {
        {"TextArea && submits", stack({"Workspace", "TextArea submits"}), true},
        {"TextArea && submits", stack({"Workspace submits", "TextArea"}), false},
        {"Editor || Pane", stack({"Pane"}), true},
        {"Workspace > Editor", stack({"Workspace", "Pane", "Editor"}), true},
        {"Workspace > Editor", stack({"Editor", "Workspace"}), false},
        {"Editor > Editor", stack({"Editor"}), false},
        {"Editor > Editor", stack({"Editor", "Editor"}), true},
        {"!Dialog", stack({"Workspace", "Dialog", "TextField"}), false},
        {"!Dialog", stack({"Workspace", "Editor"}), true},
        {"os == linux", stack({"os=linux"}), true},
        {"os != macos", stack({"os=linux"}), true},
        {"mode != full", stack({"Editor"}), true},
        {"mode != full", stack({"mode"}), true},
        {"mode == full", stack({"mode"}), false},
        {"(Editor || Pane) && !Dialog", stack({"Pane"}), true},
        {"Workspace > Pane && Editor", stack({"Workspace", "Pane Editor"}), true},
        {"Workspace > Pane && Editor", stack({"Workspace Pane Editor"}), false},
        {"Editor", {}, false},
        {"!Editor", {}, false},
    };
    for (auto const& c : cases) {
        auto predicate = KeyBindingContextPredicate::parse(c.predicate);
        ASSERT_TRUE(predicate) << c.predicate << ": " << predicate.error().message();
        EXPECT_EQ((*predicate)->eval(c.stack), c.holds) << c.predicate;
    }
}

TEST(ContextPredicateTest, ParsingErrorsAndPrecedence)
{
    struct Case {
        std::string_view source;
        // The whole message, compared for equality; empty when the source has to parse.
        std::string_view error;
    };
    // Parentheses around a lone identifier leave an identifier, so "(a) != b" is accepted while
    // "(a && b) != c" is not. In a chain of comparisons the left side is already a comparison,
    // hence the error. Control characters and quotes appear escaped in the message.
    Case const cases[] = {
        {"", "unexpected end"},
        {"a &&", "unexpected end"},
        {"(a", "expected a ')'"},
        {"!a == b", "operands of == must be identifiers"},
        {"a == b == c", "operands of == must be identifiers"},
        {"(a) != b", ""},
        {"(a && b) != c", "operands of != must be identifiers"},
        {"a b", "unexpected character ''b''"},
        {"a)", "unexpected character '')''"},
        {"a && =", "unexpected character ''=''"},
        {"a && \x01", "unexpected character ''\\u{1}''"},
        {"a && '", "unexpected character ''\\'''"},
    };
    for (auto const& c : cases) {
        auto parsed = KeyBindingContextPredicate::parse(c.source);
        if (c.error.empty()) {
            EXPECT_TRUE(parsed) << c.source;
        } else {
            ASSERT_FALSE(parsed) << c.source;
            EXPECT_EQ(parsed.error().message(), c.error) << c.source;
        }
    }
    // The printed form puts parentheses around each &&, || and >, so comparing strings shows how
    // the parser grouped the source.
    auto shape = [](std::string_view source) { return (*KeyBindingContextPredicate::parse(source))->to_string(); };
    // Unlike a key context, which refuses "a>b", a predicate reads it as one name; the child
    // operator needs space before it.
    EXPECT_EQ(shape("a>b"), "a>b") << "a greater-than sign inside a name belongs to it";
    // Operators of equal rank group to the left.
    EXPECT_EQ(shape("a || b || c"), "((a || b) || c)");
    EXPECT_EQ(shape("Workspace > Pane && Editor"), "(Workspace > (Pane && Editor))");
    // Comparisons bind tighter than &&, and && tighter than ||. A comparison gets parentheses in
    // print only under a negation, as in the check on !(a == b).
    EXPECT_EQ(shape("a || b && c == d"), "(a || (b && c == d))");
    EXPECT_EQ(shape("!a && b"), "(!a && b)");
    EXPECT_EQ(shape("!(a == b) && !!(c || d)"), "(!(a == b) && !!(c || d))");
    EXPECT_EQ(shape("  (a)  "), "a");
}

TEST(ContextPredicateTest, MatchDepthAndSuperset)
{
    auto parse = [](std::string_view source) { return std::move(*KeyBindingContextPredicate::parse(source)); };
    auto const workspace = stack({"Workspace", "Pane", "Editor"});
    // The depth is the number of contexts, counted from the outermost, up to the deepest one where
    // the predicate holds: Pane is second of three, so 2. When each level matches, as with the
    // three default contexts below, the innermost wins and gives 3.
    EXPECT_EQ(parse("Pane")->match_depth(workspace), 2u);
    EXPECT_EQ(parse("Workspace")->match_depth(workspace), 1u);
    EXPECT_EQ(parse("Dialog")->match_depth(workspace), std::nullopt);
    std::vector<KeyContext> defaults(3, KeyContext::new_with_defaults());
    EXPECT_EQ(parse("os == linux")->match_depth(defaults), 3u);

    EXPECT_TRUE(parse("Editor || Pane")->is_superset(*parse("Editor")));
    // Whenever "Workspace > Pane" holds, Pane holds as well, so the wider predicate covers it. The
    // reverse fails below: "Editor || TextField" can hold without Editor.
    EXPECT_TRUE(parse("Editor || Pane")->is_superset(*parse("Workspace > Pane")));
    EXPECT_TRUE(parse("Editor")->is_superset(*parse("Editor && TextField")));
    EXPECT_FALSE(parse("Editor")->is_superset(*parse("Editor || TextField")));
    // Equality compares the parsed expressions, so spacing does not matter.
    EXPECT_TRUE(*parse("a && (b || c)") == *parse("a&&(b||c)"));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST(ContextPredicateTest, DeepNestingFromAKeymapFileIsRefusedNotRecursedInto)
{
    std::string const parentheses = std::string(1000, '(') + "a" + std::string(1000, ')');
    std::string const negations = std::string(1000, '!') + "a";
    // The chain has no parentheses, but || groups to the left, so each further operand puts the
    // expression one level deeper.
    std::string chain = "a";
    for (int i = 0; i < 1000; ++i) {
        chain += " || a";
    }
    for (auto const& text : {parentheses, negations, chain}) {
        auto parsed = KeyBindingContextPredicate::parse(text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().message(), "expression nested too deeply");
    }
    // A hundred operators must still be accepted, so the limit may not drop to where a long but
    // ordinary predicate fails.
    std::string fine = "a";
    for (int i = 0; i < 100; ++i) {
        fine += " || a";
    }
    EXPECT_TRUE(KeyBindingContextPredicate::parse(fine));
}

}  // namespace
}  // namespace vorn
