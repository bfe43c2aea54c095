// The rewrite catalogue, its targets and the suggestions for a passage.

#include "assist/rewrite/rewrite.h"

#include <gtest/gtest.h>

#include "assist/rewrite/suggestions.h"
#include "util/ascii.h"

namespace assist::rewrite {
namespace {

TEST(RewriteCatalogue, EveryOptionPointsTheCompanionAtItsOwnServiceKey)
{
    // The cast from an index needs the enum's values to run from zero without gaps and
    // rewrite_count to match their number. An option added outside that range would not be checked
    // here.
    for (std::size_t i = 0; i < rewrite_count; ++i) {
        auto const rewrite = static_cast<Rewrite>(i);
        EXPECT_EQ(target_id(rewrite), "editor.rewrite.option." + std::string(service_key(rewrite))) << label(rewrite);
        EXPECT_EQ(takes_target(rewrite), rewrite == Rewrite::ChangePov || rewrite == Rewrite::ChangeTense) << label(rewrite);
    }
}

TEST(RewriteCatalogue, MenuLabelsLowerLaterWordsButKeepAcronyms)
{
    struct Case {
        std::string_view title;
        std::string_view menu;
    } const cases[] = {
        {"Sharpen Prose", "Sharpen prose"},
        {"Change POV", "Change POV"},
        {"Dramatize", "Dramatize"},
        {"Add V2 Pass", "Add V2 pass"},
        {"Add Vx2 Pass", "Add vx2 pass"},
        {"Go X-Ray", "Go x-ray"},
    };
    // The first word is kept as it is. A later word is lowered if it holds a small letter, so
    // "Vx2" and "X-Ray" change, while "POV" and "V2" have none and stay.
    for (auto const& c : cases) {
        EXPECT_EQ(menu_label(c.title), c.menu) << c.title;
    }
    EXPECT_EQ(menu_label(Rewrite::DeepenDescription), "Deepen description");
}

TEST(RewriteCatalogue, AGroupShowsItsSuggestibleMembersOnlyWhenSuggested)
{
    using enum Rewrite;
    // With nothing suggested, SharpenProse is missing from its group, while the other three are
    // listed all the same.
    EXPECT_EQ(rewrites(Group::Polish, {}), (std::vector{SmoothFlow, Tighten, Clarify}));
    std::vector const suggested{RaiseTension, SharpenProse};
    // The order is the group's own, not that of the suggestions: RaiseTension comes first in the
    // list but belongs to another group, and SharpenProse takes its fixed place at the front.
    EXPECT_EQ(rewrites(Group::Polish, suggested), (std::vector{SharpenProse, SmoothFlow, Tighten, Clarify}));
    EXPECT_EQ(rewrites(Group::Deepen, suggested), (std::vector{DeepenDescription, AddInteriority, StrengthenVoice}));
    EXPECT_EQ(rewrites(Group::Enhance, suggested),
              (std::vector{RaiseTension, AddForeshadowing, ImproveDialogue, ChangePov, ChangeTense}));
}

TEST(RewriteTargets, TheFormThePassageIsAlreadyInIsNotOffered)
{
    Target const first{"first_person", "First person"};
    Target const third{"third_person_limited", "Third-person limited"};
    Target const past{"past", "Past tense"};
    Target const present{"present", "Present tense"};
    struct Case {
        Rewrite rewrite;
        std::string_view text;
        std::vector<Target> offered;
    } const cases[] = {
        {Rewrite::ChangePov, "I told her so.", {first, third}},
        {Rewrite::ChangePov, "She left early.", {first}},
        {Rewrite::ChangePov, "Rain fell.", {first, third}},
        {Rewrite::ChangePov, "Mine.", {third}},
        {Rewrite::ChangePov, "The mine-shaft.", {third}},
        {Rewrite::ChangeTense, "The door was shut.", {present}},
        {Rewrite::ChangeTense, "The door opens.", {past}},
        {Rewrite::Tighten, "I was there.", {}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(targets_for(c.rewrite, c.text), c.offered) << c.text;
    }
}

}  // namespace
}  // namespace assist::rewrite

namespace assist::rewrite::suggestions {
namespace {

TEST(RewriteSuggestionsCount, CountsWholeWordsOnly)
{
    constexpr std::array<std::string_view, 1> it_was{"it was"};
    struct Case {
        std::string_view text;
        std::size_t count;
    } const cases[] = {
        {"it was", 1}, {"bit was", 0}, {"it wasn't", 0}, {"(it was)", 1}, {"it was, it was", 2}, {"it_was", 0}, {"it was_", 0},
    };
    // A match must not touch a letter or an underscore on either side, while brackets and commas
    // may stand next to it. That is why "bit was" and "it was_" give 0.
    for (auto const& c : cases) {
        EXPECT_EQ(count(c.text, it_was), c.count) << c.text;
    }
    // The text is lowered before it is counted, and both uses of "I" are found in the word list.
    EXPECT_EQ(count(util::ascii::lowered("I said I would."), first_person_words), 2u);
}

TEST(RewriteSuggestionsAnalysis, MeasuresASentence)
{
    // The white space around the sentence adds no words and the final newline adds no paragraph.
    // One word may count under several headings, since each measure is taken on its own.
    auto const a = Analysis::of("  Suddenly, she felt that there was something wrong.\n");
    EXPECT_EQ(a.words, 8u);
    EXPECT_EQ(a.mean_sentence_length, 8.0);
    EXPECT_EQ(a.adverbs, 1u);
    EXPECT_EQ(a.perception, 1u);
    EXPECT_EQ(a.telling, 1u);
    EXPECT_EQ(a.expletives, 1u);
    EXPECT_EQ(a.paragraphs, 1u);
}

TEST(RewriteSuggestionsAnalysis, ParagraphsAndDialogue)
{
    // The share is quoted characters, marks included, over all characters: four of seven in the
    // fourth case. A curly mark counts as one character, and a quotation left open counts for
    // nothing, which gives 4 of 8. A line holding only spaces and tabs does not separate
    // paragraphs.
    struct Case {
        std::string_view text;
        std::size_t paragraphs;
        double dialogue_share;
    } const cases[] = {
        {"One.\n\nTwo.", 2, 0},
        {"One.\nTwo.", 1, 0},
        {"One.\n \t\nTwo.", 1, 0},
        {"\"ab\" cd", 1, 4.0 / 7},
        // An empty pair opens a quotation rather than closing one, and a later mark closes it.
        {"\"\"ab\"", 1, 4.0 / 5},
        {"\u201Cab\u201D \"cd", 1, 4.0 / 8},
        {"\"\" x", 1, 0},
    };
    for (auto const& c : cases) {
        auto const a = Analysis::of(c.text);
        EXPECT_EQ(a.paragraphs, c.paragraphs) << c.text;
        EXPECT_DOUBLE_EQ(a.dialogue_share, c.dialogue_share) << c.text;
    }
}

TEST(RewriteSuggestions, OffersTheStrongestScoresOfFourOrMoreAtMostThree)
{
    using enum Rewrite;
    // One sentence of 19 words: length points 3, telling and backstory from "remembered".
    std::string const memory =
        "She slowly remembered the harbour and the boats and the long grey mornings on the water with her father";
    // Twelve words are the least that can earn a suggestion. Equal scores keep a fixed order, so
    // of four at 4 it is RaiseTension that drops out. One more question mark lifts it above the
    // others and puts it first.
    struct Case {
        std::string name;
        std::string text;
        std::vector<Rewrite> suggested;
    } const cases[] = {
        {"eleven words never", "Would he come before the storm or was it too late?", {}},
        {"twelve words may", "Would he come back before the storm or was it too late?", {RaiseTension}},
        {"white space around", " \n Would he come back before the storm or was it too late?\t ", {RaiseTension}},
        {"empty", "", {}},
        {"blank", " \n\t ", {}},
        {"four at 4: the fourth left out", memory + "?!", {SharpenProse, CutExposition, Dramatize}},
        {"a 3 is not offered", "She remembered the harbour and the boats and the long grey mornings on the water with her father?!",
         {CutExposition, Dramatize, RaiseTension}},
        {"a higher score moves ahead", memory + "?!?", {RaiseTension, SharpenProse, CutExposition}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(suggested(c.text), c.suggested) << c.name;
    }
    // Picks the case named "a 3 is not offered" by its position, so a case inserted before it
    // would shift this index. Without "slowly" SharpenProse scores 3 and is left out, while
    // RaiseTension at 4 just gets in.
    auto const three = Analysis::of(cases[6].text);
    EXPECT_EQ(score(three, SharpenProse), 3);
    EXPECT_EQ(score(three, RaiseTension), 4);
}

}  // namespace
}  // namespace assist::rewrite::suggestions
