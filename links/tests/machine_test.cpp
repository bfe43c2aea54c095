// The token machines' lookups, branches and frozen tables.

#include "links/machine.h"

#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "links/links.h"

namespace {

using namespace std::string_view_literals;
using links::machine::Class;
using links::machine::Index;
using links::machine::none;
using Machine = links::machine::Machine<char32_t, int>;

bool is_x(char32_t c) { return c == U'x'; }
bool always(char32_t) { return true; }

// The output of the state `text` leads to from the start, or -1 where the walk stops.
int walk(Machine const& m, std::u32string_view text)
{
    Index at = 0;
    for (char32_t c : text) {
        at = m.next(at, c);
        if (at == none) {
            return -1;
        }
    }
    return m.output(at).value_or(0);
}

TEST(Machine, LookupTriesTransitionsThenClassesInOrderThenTheDefault)
{
    Machine m;
    Index const a = m.classed(1, {});
    Index const b = m.classed(2, {});
    Index const c = m.classed(3, {});
    Index const fallback = m.classed(4, {});
    m.jump(0, U'x', a);
    std::array<Class<char32_t>, 3> const classes = {{{is_x, b}, {always, none}, {always, c}}};
    m.state(0).classes.assign(classes.begin(), classes.end());
    EXPECT_EQ(m.next(0, U'x'), a);  // the explicit transition wins over the matching class
    EXPECT_EQ(m.next(0, U'y'), c);  // the class without a target is skipped
    m.state(0).classes.clear();
    m.state(0).fallback = fallback;
    EXPECT_EQ(m.next(0, U'y'), fallback);
    EXPECT_EQ(m.next(a, U'y'), none);
    m.jump(99, U'x', a);  // no such state: nothing happens
    EXPECT_EQ(m.size(), 5u);
}

TEST(Machine, BranchCopiesTheOldTargetSoOldPathsStillScan)
{
    Machine m;
    std::array<Class<char32_t>, 0> const none_classes{};
    m.word(std::u32string_view(U"lo"), 7, 1, none_classes);
    m.word(std::u32string_view(U"love"), 8, 1, none_classes);
    Index const l = m.branch(0, U'l');
    m.branch(l, U'o', 9);
    EXPECT_EQ(walk(m, U"lo"), 9);
    EXPECT_EQ(walk(m, U"love"), 8);  // the copy kept the transitions of the state it replaced
    Index const fresh = m.branch(0, U'q', 5);  // nothing to copy: an empty state with the output
    EXPECT_TRUE(m.state(fresh).transitions.empty());
    EXPECT_EQ(walk(m, U"q"), 5);
}

TEST(Machine, WordFollowsExistingPathsAndReplacesTheLastStep)
{
    Machine m;
    std::array<Class<char32_t>, 0> const none_classes{};
    m.word(std::u32string_view(U"co"), 5, 1, none_classes);
    m.word(std::u32string_view(U"com"), 5, 1, none_classes);
    EXPECT_EQ(walk(m, U"c"), 1);
    EXPECT_EQ(walk(m, U"co"), 5);
    EXPECT_EQ(walk(m, U"com"), 5);
    // A word that ends where a longer one passes replaces that step: the longer one is lost.
    m.word(std::u32string_view(U"co"), 6, 1, none_classes);
    EXPECT_EQ(walk(m, U"co"), 6);
    EXPECT_EQ(walk(m, U"com"), -1);
    std::size_t const before = m.size();
    m.word(std::u32string_view(), 5, 1, none_classes);
    EXPECT_EQ(m.size(), before);
}

TEST(Machine, FrozenTablesGiveTheSameAnswersAsLookups)
{
    auto const& machines = links::machines();
    for (Index state = 0; state < machines.characters.size(); ++state) {
        for (char32_t c = 0; c < 0x80; ++c) {
            ASSERT_EQ(machines.characters.next(state, c), machines.characters.lookup(state, c));
        }
    }
    for (Index state = 0; state < machines.tokens.size(); ++state) {
        for (std::size_t t = 0; t < links::scanner::token_count; ++t) {
            auto const token = static_cast<links::scanner::Token>(t);
            ASSERT_EQ(machines.tokens.next(state, token), machines.tokens.lookup(state, token));
        }
    }
}

TEST(Machine, InputsAnsweredAlikeShareAColumnAndAChangeDropsTheTable)
{
    Machine m;
    Index const a = m.classed(1, {});
    Index const b = m.classed(2, {});
    m.jump(0, U'a', a);
    m.jump(0, U'c', a);
    m.jump(a, U'b', b);
    m.freeze(0x80);
    EXPECT_EQ(walk(m, U"ab"), 2);
    EXPECT_EQ(walk(m, U"cb"), 2);
    EXPECT_EQ(walk(m, U"b"), -1);
    m.jump(a, U'c', a);
    EXPECT_EQ(walk(m, U"acb"), 2);
}

TEST(Machine, AFrozenMachineKeepsEachRowAndListOfClassesOnceAndAChangeThawsIt)
{
    bool (*const letter)(char32_t) = [](char32_t c) { return (c >= U'a' && c <= U'z') || c == U'\u00e9'; };
    Machine m;
    Index const word = m.classed(1, {});
    std::array<Class<char32_t>, 1> const letters = {{{letter, word}}};
    m.state(word).classes.assign(letters.begin(), letters.end());
    // Three words end in states that answer every input alike, through the same list of classes.
    for (std::u32string_view const name : {U"ab"sv, U"ac"sv, U"\u00e9d"sv}) {
        m.word(name, 2, 3, letters);
    }
    m.state(0).fallback = word;
    Machine thawed = m;
    m.freeze(0x80);
    // The start, "a", "é", and the word with the three last letters, which answer alike.
    EXPECT_EQ(m.rows(), 4u);
    EXPECT_EQ(m.class_lists(), 2u);  // none, and the letters
    EXPECT_EQ(m.size(), thawed.size());
    for (Index state = 0; state < m.size(); ++state) {
        for (char32_t c : {U'a', U'b', U'c', U'd', U'z', U'1', U'\u00e9', U'\u4e00'}) {
            ASSERT_EQ(m.next(state, c), thawed.next(state, c)) << state << " " << static_cast<int>(c);
        }
        EXPECT_EQ(m.output(state), thawed.output(state));
        EXPECT_EQ(std::as_const(m).state(state).transitions, thawed.state(state).transitions);
    }
    EXPECT_EQ(walk(m, U"\u00e9d"), 2);
    EXPECT_EQ(walk(m, U"abz"), 1);
    // A change brings the states back whole.
    m.jump(0, U'q', word);
    EXPECT_EQ(m.rows(), 0u);
    EXPECT_EQ(walk(m, U"q"), 1);
    EXPECT_EQ(walk(m, U"ac"), 2);
    EXPECT_EQ(m.next(word, U'\u00e9'), word);
}

TEST(Machine, ShapeOfTheBuiltMachines)
{
    using links::scanner::Token;
    auto const& characters = links::machines().characters;
    EXPECT_EQ(characters.output(42), Token::Number);
    EXPECT_EQ(characters.output(46), Token::UnicodeWord);
    EXPECT_EQ(characters.output(49), Token::LineBreak);
    EXPECT_EQ(characters.output(54), Token::Emoji);
    EXPECT_EQ(characters.output(characters.state(0).fallback), Token::Symbol);

    auto const& tokens = links::machines().tokens;
    EXPECT_EQ(tokens.size(), 47u);
    for (Index state = 0; state < tokens.size(); ++state) {
        EXPECT_TRUE(tokens.state(state).classes.empty());
        EXPECT_EQ(tokens.state(state).fallback, none);
    }
}

}  // namespace
