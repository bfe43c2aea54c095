// The reader lens's rules on their own: what a mention offers, each key in each state, mentions
// found at the end of a text, ending and removing, and the turn mode the choices make.

#include <gtest/gtest.h>

#include "workspace/chat/composer/lens/lens.h"

namespace workspace::chat::composer::lens {
namespace {

using P = Persona;

// Builds a lens in the middle of a mention by setting its fields directly, with no key presses.
// Nothing is checked, so a case can start from any highlight or any chosen personas.
Lens mention(std::string query, std::vector<Persona> chosen = {}, std::size_t highlight = 0)
{
    Lens lens;
    lens.personas = std::move(chosen);
    lens.query = std::move(query);
    lens.highlight = highlight;
    return lens;
}

// A key matches when it begins with the query, not the other way round: "poets" is longer than
// "poet" and finds nothing. The table's order decides the rows, so "c" gives critic before
// cheerleader although the alphabet would swap them. Personas already chosen are left out.
TEST(LensOptions, MatchTheKeysFromTheirStartInTableOrder)
{
    struct Case {
        char const* query;
        std::vector<Persona> chosen;
        std::vector<Persona> offered;
    };
    Case const cases[] = {
        {"", {}, {P::critic, P::cheerleader, P::poet, P::editor, P::plotter, P::reader}},
        {"cr", {}, {P::critic}},
        {"c", {}, {P::critic, P::cheerleader}},
        {"p", {}, {P::poet, P::plotter}},
        {"x", {}, {}},
        {"", {P::critic}, {P::cheerleader, P::poet, P::editor, P::plotter, P::reader}},
        {"", {P::critic, P::cheerleader, P::poet, P::editor, P::plotter, P::reader}, {}},
        {"poets", {}, {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(mention(c.query, c.chosen).options(), c.offered) << "@" << c.query;
    }
    EXPECT_TRUE(Lens{}.options().empty()) << "no mention, no options";
}

// Runs one press against one starting state and checks everything it may change.
TEST(LensKeys, EachPressInEachState)
{
    struct Case {
        char const* name;
        Lens before;
        Press press;
        // True when the lens took the key. False means that the key goes on to the draft, which
        // may still happen after the lens has changed: shift-tab closes the mention and is passed
        // on.
        bool consumed;
        // No value means that the mention is closed.
        std::optional<std::string> query;
        std::vector<Persona> personas;
        std::size_t highlight;
    };
    // A press holds the key's name, the character it types, if any, and whether shift is down. "@"
    // arrives as the key "2" with shift, so the lens has to go by the character and not the name.
    // For the highlight cases, "c" offers two rows, critic at 0 and cheerleader at 1, so 1 is the
    // last row and enter there chooses cheerleader.
    Case const cases[] = {
        {"@ opens a mention", Lens{}, {"2", U'@', true}, true, "", {}, 0},
        {"a letter without a mention is typed", Lens{}, {"c", U'c'}, false, std::nullopt, {}, 0},
        {"enter without a mention sends", Lens{}, {"enter", {}}, false, std::nullopt, {}, 0},
        {"letters are lower-cased into the query", mention("cr"), {"i", U'I', true}, true, "cri", {}, 0},
        {"down moves the highlight", mention("c"), {"down", {}}, true, "c", {}, 1},
        {"down stays on the last row", mention("c", {}, 1), {"down", {}}, true, "c", {}, 1},
        {"up stays on the first row", mention("c"), {"up", {}}, true, "c", {}, 0},
        {"up without rows passes", mention("x"), {"up", {}}, false, "x", {}, 0},
        {"enter chooses the highlighted", mention("c", {}, 1), {"enter", {}}, true, std::nullopt, {P::cheerleader}, 1},
        {"enter with no rows closes", mention("x"), {"enter", {}}, true, std::nullopt, {}, 0},
        {"shift-enter closes without a line", mention("c"), {"enter", {}, true}, true, std::nullopt, {}, 0},
        {"tab chooses", mention("e"), {"tab", {}}, true, std::nullopt, {P::editor}, 0},
        {"shift-tab closes and moves on", mention("e"), {"tab", {}, true}, false, std::nullopt, {}, 0},
        {"space after a whole key chooses it", mention("poet"), {"space", U' '}, true, std::nullopt, {P::poet}, 0},
        {"space after part of a key is typed", mention("po"), {"space", U' '}, false, std::nullopt, {}, 0},
        {"escape closes", mention("cr"), {"escape", {}}, true, std::nullopt, {}, 0},
        {"backspace shortens", mention("cr", {}, 0), {"backspace", {}}, true, "c", {}, 0},
        {"backspace on nothing closes", mention(""), {"backspace", {}}, true, std::nullopt, {}, 0},
        {"a second @ closes and is typed", mention("cr"), {"2", U'@', true}, false, std::nullopt, {}, 0},
        {"a modifier key passes, the mention stays", mention("cr"), {"shift", {}}, false, "cr", {}, 0},
        {"digits, - and _ are allowed", mention("a"), {"-", U'-'}, true, "a-", {}, 0},
    };
    // Copied, because `key` changes the lens and the table is const.
    for (auto c : cases) {
        bool const consumed = c.before.key(c.press);
        EXPECT_EQ(consumed, c.consumed) << c.name;
        EXPECT_EQ(c.before.query, c.query) << c.name;
        EXPECT_EQ(c.before.personas, c.personas) << c.name;
        // The highlight means something only while a mention is open. After a choice closes it,
        // the number in the table is not compared.
        if (c.before.query) {
            EXPECT_EQ(c.before.highlight, c.highlight) << c.name;
        }
    }
}

// A found mention gives the byte offset of its "@" and the lower-cased text after it. The "@" has
// to stand at the start or after white space, and only characters allowed in a query may follow it
// up to the end of the text.
TEST(LensMentions, OnlyAnAtThatStartsAWordAtTheEnd)
{
    struct Case {
        char const* text;
        std::optional<std::pair<std::size_t, std::string>> found;
    };
    // Offsets count bytes, not characters: the em space takes three, so after "a" the "@" is at 1
    // + 3 = 4. In "@critic and @" the earlier mention is passed over and the last "@" is at 7 + 5
    // = 12. "me@cri" fails because a letter comes before the "@", and "@cr!" because "!" can't be
    // part of a query.
    Case const cases[] = {
        {"@", std::pair<std::size_t, std::string>(0, "")},
        {"see @cri", std::pair<std::size_t, std::string>(4, "cri")},
        {"see\n@CRI", std::pair<std::size_t, std::string>(4, "cri")},
        {"a\xE2\x80\x83@po", std::pair<std::size_t, std::string>(4, "po")},
        {"mail me@cri", std::nullopt},
        {"see @cri tomorrow", std::nullopt},
        {"see @cr!", std::nullopt},
        {"@critic and @", std::pair<std::size_t, std::string>(12, "")},
        {"plain", std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Lens::trailing_mention(c.text), c.found) << c.text;
    }
}

// One lens is carried through the first blocks, each starting from the state the one before left,
// so their order matters.
TEST(LensChoices, EndingRemovingAndTheTurnMode)
{
    Lens lens;
    EXPECT_FALSE(lens.turn_mode()) << "no personas in Normal mode: a plain turn";

    lens.policy = RoundPolicy::ReaderReactions;
    auto reactions = lens.turn_mode();
    // An assert, not an expect, since the lines below dereference the result.
    ASSERT_TRUE(reactions);
    EXPECT_TRUE(reactions->personas.empty());
    // No audience was picked, so this is the one a new lens starts with.
    EXPECT_EQ(reactions->audience, AudiencePreset::FantasyReaders);
    EXPECT_EQ(reactions->context_label, "Analyze everything");

    // The personas are held back from the turn but not forgotten: switching to Debate below sends
    // them again, in the order they were chosen and not the table's.
    lens.personas = {P::poet, P::critic};
    EXPECT_TRUE(lens.turn_mode()->personas.empty()) << "reader reactions send no personas";
    lens.policy = RoundPolicy::Debate;
    auto debate = lens.turn_mode();
    EXPECT_EQ(debate->personas, (std::vector{P::poet, P::critic}));
    EXPECT_EQ(debate->round_policy, RoundPolicy::Debate);
    // The audience goes along only with reader reactions.
    EXPECT_FALSE(debate->audience);

    lens.remove(P::poet);
    EXPECT_EQ(lens.policy, RoundPolicy::Debate) << "one of two removed keeps the mode";
    lens.remove(P::critic);
    // Panel is the policy that stands for Normal mode, so removing the last persona also drops
    // Debate, which needs someone to take part.
    EXPECT_EQ(lens.policy, RoundPolicy::Panel) << "the only one removed returns to Normal";

    lens.policy = RoundPolicy::ReaderReactions;
    lens.audience = AudiencePreset::BookClubReaders;
    lens.query = "cr";
    // The personas are already gone here, so what this call has to clear is the policy and the
    // query. The audience is the one choice that it keeps.
    lens.end();
    EXPECT_FALSE(lens.active());
    EXPECT_FALSE(lens.query);
    EXPECT_EQ(lens.audience, AudiencePreset::BookClubReaders) << "the audience waits for the next time";

    Lens chosen = mention("cr", {P::critic});
    // Critic matches "cr" but is already among the chosen, so the call must neither add it twice
    // nor close the mention.
    chosen.choose(P::critic);
    EXPECT_EQ(chosen.personas, std::vector{P::critic}) << "a persona already chosen is not offered";
    EXPECT_TRUE(chosen.query) << "an ignored choice leaves the mention open";
}

// These are the texts people read, and they can differ from the enum's names: `Synthesis` is shown
// as "Synthesize".
TEST(LensLabels, TheTexts)
{
    EXPECT_EQ(label(RoundPolicy::DebateThenSynthesis), "Debate & Synthesize");
    EXPECT_EQ(label(RoundPolicy::Synthesis), "Synthesize");
    EXPECT_EQ(label(AudiencePreset::LiteraryMagazineEditors), "Literary magazine editors");
    EXPECT_EQ(label(P::cheerleader), "Cheerleader");
}

}  // namespace
}  // namespace workspace::chat::composer::lens
