// The rule prompts read from a selection.

#include "assist/prompts/rule_prompts.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace assist::prompts {
namespace {

using List = std::vector<std::string>;

// Joins `count` copies of a word with single spaces. The separator goes in front of all but the
// first copy, so nothing trails: `words(29, "a") + "."` puts the full stop straight after the last
// word, and a count of zero gives an empty string.
std::string words(std::size_t count, std::string_view word = "word")
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "" : " ";
        text += word;
    }
    return text;
}

// The Ask list expected when nothing is selected. Lists are compared element by element, so the
// order here is part of the expectation.
List const standing_questions{"How does this read to a new reader?", "What does this passage add?", "What could be clearer here?"};

// Runs `Signals::of` over a table of texts and compares the signals one at a time, so a row fails
// on exactly the signal that is off. A row names just the signals it expects; the others must keep
// their defaults, which makes `{}` a claim that the text gives no signal at all.
TEST(RulePrompts, EachSignalIsReadFromTheTrimmedSelection)
{
    struct Case {
        char const* name;
        std::string text;
        Signals expected;
    };
    // Ten different words, so that only the words a case adds can repeat.
    std::string const filler = "alpha bravo charlie delta echo foxtrot golf hotel india juliet";
    // Many rows come in pairs on either side of a limit: three words against four, 32 units
    // against 33, eleven words against twelve, 29 words in a sentence against 30. Lengths are in
    // UTF-16 units, not bytes: 15 + 2 + 15 is 32 units although the same text takes 34 bytes in
    // UTF-8. Both `stone` and `river` occur twice in their row, so the earlier one is taken.
    // Around the colon 20 + 20 words make one sentence of 40.
    Case const cases[] = {
        {"a quoted word loses its marks (and is all speech)", "\u201CHello,\u201D", {.word = "Hello", .dialogue = true}},
        {"a parenthesised word", "(Hello!)", {.word = "Hello"}},
        {"three words are a short phrase", "  the old man  ", {.word = "the old man"}},
        {"four are not", "the very old man", {}},
        {"a full stop inside is no short selection", "Mr. Smith", {.name = std::nullopt}},
        {"32 UTF-16 units are a word", std::string(32, 'a'), {.word = std::string(32, 'a')}},
        {"33 are not", std::string(33, 'a'), {}},
        {"a character beyond the basic plane counts two units", std::string(15, 'a') + "\U0001D49C" + std::string(15, 'a'),
         {.word = std::string(15, 'a') + "\U0001D49C" + std::string(15, 'a')}},
        {"eleven words never repeat", "river river river stone slate brick field grass plain marsh creek", {}},
        {"twelve do, lower-cased", "River river " + filler, {.repeated = "river"}},
        {"a three-letter word is never chosen", "cat cat " + filler, {}},
        {"nor a stop word", "there there " + filler, {}},
        {"the first of equal counts wins", "stone river river stone " + filler, {.repeated = "stone"}},
        {"a capitalised word past the first", "She asked Al and Ann.", {.name = "Ann"}},
        {"a possessive keeps its name", "She met Tom's dog.", {.name = "Tom"}},
        {"the first word is a sentence's start", "Tom met her at the door.", {}},
        {"an opening quote is no name", "\u201CTom,\u201D she said to the boy.", {}},
        {"an abbreviation ends a sentence here", "She saw Dr. Watson leave.", {}},
        {"a capital inside is no name", "She met McKay there.", {}},
        {"letters beyond a to z are no name", "She met Zo\u00EB there.", {}},
        {"29 words are no long sentence", words(29, "a") + ".", {}},
        {"30 are", words(30, "a") + ".", {.long_sentences = true}},
        {"a colon does not end a sentence", words(20, "a") + ": " + words(20, "b"), {.long_sentences = true}},
        {"one passive is not enough", "The dog was walked home.", {}},
        {"two are", "The dog was walked home and the plans were tested.", {.passive = true}},
        {"a short participle counts", "The door was red and the walls were painted.", {.passive = true}},
        {"a dash is no space", "The dog was\u2014walked and the plans were tested.", {}},
        {"all speech", "\u201CWe go now, before the tide turns,\u201D", {.dialogue = true}},
        {"an empty pair counts nothing", "\"\" and then some more words follow here", {}},
    };
    for (Case const& c : cases) {
        Signals const found = Signals::of(c.text);
        // The checks are EXPECT and carry the row's name, so one wrong row does not hide those
        // after it.
        EXPECT_EQ(found.word, c.expected.word) << c.name;
        EXPECT_EQ(found.repeated, c.expected.repeated) << c.name;
        EXPECT_EQ(found.name, c.expected.name) << c.name;
        EXPECT_EQ(found.long_sentences, c.expected.long_sentences) << c.name;
        EXPECT_EQ(found.passive, c.expected.passive) << c.name;
        EXPECT_EQ(found.dialogue, c.expected.dialogue) << c.name;
    }
}

// Checks the finished lists, both their wording and their order. A selection's own signals come
// first, and the lists stop at three.
TEST(RulePrompts, TheListsTakeTheSignalsInOrderUpToThree)
{
    struct Case {
        char const* name;
        std::string text;
        List ask;
        List instruct;
    };
    // A name, speech over 30 % of the text, a repeated word, a sentence of 30 words, two passives.
    std::string const everything =
        "The harbour was flooded and the boats were wrecked while Mara watched the harbour from the harbour wall and "
        "counted the harbour lights one by one as the water rose. \u201CStay back from the harbour now, the harbour is "
        "gone,\u201D \u201CWe cannot stay here in the harbour tonight, come away now please,\u201D";
    // With every signal but the word present, Ask takes the name, the speech and the repeated
    // word, while Instruct takes the repeated word, the long sentence and the passives. Both lists
    // are then full, so no standing question or fallback shows. With nothing selected only those
    // general prompts are left.
    Case const cases[] = {
        {"nothing selected", "", standing_questions,
         {"Add depth and sensory detail", "Make meaning clearer", "Remove unnecessary words"}},
        {"a word", "(Hello!)",
         {"Another word for \u201CHello\u201D", "What does \u201CHello\u201D mean here?", "Is \u201CHello\u201D the right word here?"},
         {"Use a stronger word than \u201CHello\u201D", "Make \u201CHello\u201D more specific", "Rephrase \u201CHello\u201D"}},
        {"every signal but the word", everything,
         {"What do we know about Mara?", "Does this dialogue sound natural?", "Is the repeated \u201Charbour\u201D a problem?"},
         {"Vary the repeated \u201Charbour\u201D", "Break up the long sentences", "Make the passive sentences active"}},
    };
    for (Case const& c : cases) {
        auto const prompts = rule_prompts(c.text);
        EXPECT_EQ(prompts.ask, c.ask) << c.name;
        EXPECT_EQ(prompts.instruct, c.instruct) << c.name;
    }
}

// Calls `edits` directly with empty signals, so what it returns can come only from the wording of
// the passage and from the fallbacks.
TEST(RulePrompts, SuggestedRewritesComeBeforeTheFallbacks)
{
    Signals const none;
    // A tense, urgent passage that only the rewrite suggestions react to.
    std::string const tense =
        "But she refused. If they waited until dawn, maybe it would be too late! He warned her, but she resisted. "
        "Perhaps the boat was somewhere outside? She argued, hesitated, then snapped at him.";
    auto const list = edits(none, tense);
    // Stops the test on a wrong size, since the lines below index the list. One rewrite suggestion
    // matches, and the first two fallbacks fill the other two places.
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0], "Increase urgency and emotional pressure");
    EXPECT_EQ(list[1], "Add depth and sensory detail");
    EXPECT_EQ(list[2], "Make meaning clearer");
}

// Holds for awkward input too: empty, blank, bare or unbalanced quotation marks, very long
// punctuation and words that look like passives. The wording is not checked, only that there are
// three prompts and no two are alike.
TEST(RulePrompts, AnyTextGivesThreeDistinctPromptsOfEachKind)
{
    std::string const texts[] = {"", " ", "\u201C\u201D", "a", "word word word word word word word word word word word word",
                                 std::string(5000, '!'), "\"\u201C\u201D\"\u201C", "Is is is was were been being ed ed ed"};
    for (std::string const& text : texts) {
        auto const prompts = rule_prompts(text);
        for (List const& list : {prompts.ask, prompts.instruct}) {
            EXPECT_EQ(list.size(), 3U) << text;
            // A set drops duplicates, so the sizes agree only when the prompts are distinct.
            EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << text;
        }
    }
}

// `River` and `river` count as one word, and the text has twelve words in all, the fewest in which
// a repeat is reported. The prompt has to quote the same lower-cased form that `repeated_word`
// returns.
TEST(RulePrompts, RepeatedWordIsTheLowerCasedFormShown)
{
    EXPECT_EQ(repeated_word("River river alpha bravo charlie delta echo foxtrot golf hotel india juliet"), "river");
    EXPECT_EQ(rule_prompts("River river alpha bravo charlie delta echo foxtrot golf hotel india juliet").instruct.front(),
              "Vary the repeated \u201Criver\u201D");
}

}  // namespace
}  // namespace assist::prompts
