// The assistant's notice rules.

#include "testing/service/assistant/notice_rule.h"

#include <gtest/gtest.h>

namespace {

using standin::assistant::notice_for;
using standin::assistant::ParagraphNotice;
using standin::assistant::ParagraphReading;

// Whole sentences are appended, so the result can run past the size asked for: 2,100 characters
// take 57 rounds of 37, which gives 2,109. It holds no capitalised word, colour or doubled word
// that could set off a notice of its own.
std::string filler(std::size_t characters)
{
    std::string text;
    while (text.size() < characters) {
        text += "and then the rain fell on the roofs. ";
    }
    return text;
}

TEST(NoticeRule, TheFirstRuleThatAppliesDecides)
{
    // `reading` has two parts: the notice, if there is one, and a short sentence found in the
    // paragraph. "It stopped." arrives in the second part with no notice beside it.
    struct Case {
        char const* name;
        std::string paragraph;
        std::string before;
        bool watch_voice;
        ParagraphReading reading;
    };
    // Builds the expected reading for rows that give a notice, with the short sentence left empty.
    // `fix` is optional because a dropped thread has no replacement text to offer.
    auto notice = [](char const* kind, char const* quote, char const* note, std::optional<std::string> fix) {
        return ParagraphReading{ParagraphNotice{kind, quote, note, std::move(fix)}, ""};
    };
    // The name is used three times and then followed by over 2,000 characters without it. The
    // "still in sight" row joins the same parts the other way round, so distance alone makes the
    // difference.
    std::string const mara = "Mara came in. Mara sat down. Mara slept. " + filler(2'100);
    // Several rows are pairs that change one thing, such as the same doubled word with
    // `watch_voice` on and off. In "the last colour counts" the earlier text says blue and then
    // green, so green is the colour held against the paragraph, and the fix keeps the capital of
    // "The".
    Case const cases[] = {
        {"a colour changed", "She walked up and opened the blue door, then she waited there for a while.",
         "The house had a red door. Nobody used the red door.", false,
         notice("continuity", "the blue door", "Earlier the door was red.", "the red door")},
        {"the last colour counts", "She walked up to The blue door and waited there for a while longer.",
         "It was the blue door once, then they painted the green door.", false,
         notice("continuity", "The blue door", "Earlier the door was green.", "The green door")},
        {"a colour after another article", "She walked up and opened the blue door, then she waited there for a while.",
         "The house had a red door.", false, notice("continuity", "the blue door", "Earlier the door was red.", "the red door")},
        {"the same colour", "She walked up and opened the red door, then she waited there for a while.",
         "The house had a red door.", false, {std::nullopt, ""}},
        {"a present verb among past ones", "She walked to the gate and waited. Then she turns to the sea and looked.",
         "", false, notice("tense", "turns", "The paragraph tells of the past, but \u201cturns\u201d is present.", "turned")},
        {"present throughout", "She walks to the gate and she turns to the sea, and the wind is cold here.", "", false,
         {std::nullopt, ""}},
        {"a dropped thread", "The harbour was empty that night and the boats knocked against the long pier.", mara, false,
         notice("dropped_thread", "", "We haven't seen Mara for a while.", std::nullopt)},
        {"a thread still in sight", "The harbour was empty that night and the boats knocked against the long pier.",
         filler(2'100) + "Mara came in. Mara sat down. Mara slept.", false, {std::nullopt, ""}},
        {"a thread in the paragraph", "Mara stood on the harbour wall that night and the boats knocked on the pier.", mara,
         false, {std::nullopt, ""}},
        {"a doubled word, watched", "The wind came off the the sea all that long night over the houses.", "", true,
         notice("voice", "the the", "\u201cthe the\u201d says the same word twice.", "the")},
        {"a doubled word, not watched", "The wind came off the the sea all that long night over the houses.", "", false,
         {std::nullopt, ""}},
        {"a short sentence", "The wind came off the sea all that long night over the houses. It stopped.", "", false,
         {std::nullopt, "It stopped."}},
        {"nothing to say", "The wind came off the sea all that long night over the houses and the hills.", "", false,
         {std::nullopt, ""}},
    };
    for (auto const& c : cases) {
        // The complete reading is compared, so an unexpected short sentence fails a row just as a
        // wrong notice does.
        EXPECT_EQ(notice_for(c.paragraph, c.before, c.watch_voice), c.reading) << c.name;
    }
}

}  // namespace
