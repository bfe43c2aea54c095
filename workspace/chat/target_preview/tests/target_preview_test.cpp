// The page text, pointers and quotes of a lens answer's target.

#include <gtest/gtest.h>

#include "document/tests/builders.h"
#include "workspace/chat/target_preview/page_text.h"
#include "workspace/chat/target_preview/pointer.h"

namespace workspace::chat::target_preview {
namespace {

using namespace document::testing;
using api::lens::SourceSpan;

// Checks the page text, the search for a quote, and the pointers and quotes of lens answers on
// small documents and messages built in place. Expected positions are counted by hand: a block's
// opening and closing take one each, as do a hard break and a rule, and an emoji takes two. The
// helpers target, answer and report build the lens data for the later tests, which set only the
// fields that matter to them.
TEST(PageText, BlocksStandABlankLineApartAndEveryCharacterKeepsItsPosition)
{
    // doc > quote > p("ab"), then p("c", br, "😀d"), then a rule, then a heading.
    auto const page = doc(document::testing::quote(p("ab")), p("c", br(), "😀d"), hr(), h(2, "e"));
    PageText read;
    read.read_blocks(page.root(), 0);
    EXPECT_EQ(read.text, "ab\n\nc\n😀d\n\ne");
    auto const none = PageText::no_position;
    // "ab" at 2, 3 (doc content 0, quote +1, paragraph +1); the second paragraph opens at 6.
    std::vector<document::Position> const expected{2, 3, none, none, 7, 8, 9, 11, none, none, 15};
    // After "c" at 7 and the break at 8, the emoji fills 9 and 10, so "d" is at 11. The
    // paragraph's end takes 12, the rule 13 and the heading's opening 14, which puts "e" at 15.
    EXPECT_EQ(read.positions, expected);
}

// An absent range means that the search must find nothing.
struct FindCase {
    char const* name;
    std::string_view quote;
    std::optional<document::Range> range;
};

TEST(FindOnce, FindsOnlyAPassageThatOccursExactlyOnce)
{
    // The paragraphs' contents start at 1, 20, 39 and 45. The first holds 17 characters and ends
    // at 18; its closing and the next opening lead to 20. The rule at 43 moves "end" on by one
    // without adding text.
    auto const page = doc(p("The lamp was lit."), p("A lamp 😀 burned."), p("aaa"), hr(), p("end"));
    FindCase const cases[] = {
        {"once", "was lit", document::Range{10, 17}},
        {"twice is ambiguous", "lamp", std::nullopt},
        {"overlapping occurrences count", "aa", std::nullopt},
        {"across two paragraphs with their blank line", "lit.\n\nA lamp", document::Range{14, 26}},
        {"across two paragraphs without it", "lit. A lamp", std::nullopt},
        {"starting on the blank line", "\nA lamp", std::nullopt},
        {"ending on the blank line", "lit.\n", std::nullopt},
        {"an emoji counts two positions", "😀 burned", document::Range{27, 36}},
        {"across a rule the blank line stands once", "aaa\n\nend", document::Range{39, 48}},
        {"case and white space are not folded", "The Lamp", std::nullopt},
        {"absent", "candle", std::nullopt},
        {"empty", "", std::nullopt},
        {"starting inside a character", "\x98\x80 burned", std::nullopt},
    };
    for (auto const& c : cases) {
        // The case's name is printed with a failure, and EXPECT lets the remaining cases run.
        EXPECT_EQ(find_once(page.root(), c.quote), c.range) << c.name;
    }
}

TEST(FindOnce, AHardBreakReadsAsALineFeed)
{
    auto const page = doc(p("one", br(), "two"));
    // "one" takes 1 to 3, the break 4 and "two" 5 to 7, so the range ends at 8.
    EXPECT_EQ(find_once(page.root(), "one\ntwo"), (document::Range{1, 8}));
}

TEST(FindOnce, RemovingOneOccurrenceMakesTheOtherFound)
{
    // The same word in two different blocks is as ambiguous as twice in one.
    EXPECT_EQ(find_once(doc(p("a storm"), p("a storm")).root(), "storm"), std::nullopt);
    EXPECT_EQ(find_once(doc(p("a storm"), p("a calm")).root(), "storm"), (document::Range{3, 8}));
}

// The fields not given as parameters are the same in each target made here, so two of them with
// equal positions name the same passage until a test changes one.
api::lens::LensTarget target(std::optional<std::uint64_t> from, std::optional<std::uint64_t> to, std::string text = "passage")
{
    api::lens::LensTarget made;
    made.kind = "selection";
    made.label = "Page 1";
    made.from_position = from;
    made.to_position = to;
    made.text = std::move(text);
    return made;
}

TEST(UsableSpan, TakesTheFirstWellFormedSpanAndTriesNoOther)
{
    // The first two are malformed, one empty and one starting below zero, and must be passed over
    // rather than end the search.
    std::vector<SourceSpan> const spans{{5, 5, "empty"}, {-1, 4, "negative"}, {3, 9, "first"}, {0, 2, "later"}};
    // The end of 0 sets no limit, so the start at 10 + 3 = 13 is accepted.
    auto const* span = usable_span(target(10, 0), spans);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->original_text, "first");
    // 10 + 3 is not below the target's end: no pointer, and the later span is not tried.
    EXPECT_EQ(usable_span(target(10, 13), spans), nullptr);
    // 13 is below 14, and that suffices although the span itself would reach 10 + 9 = 19.
    EXPECT_NE(usable_span(target(10, 14), spans), nullptr);
    EXPECT_EQ(usable_span(target(std::nullopt, 0), spans), nullptr);
}

Message answer(api::lens::LensMeta lens)
{
    Message made;
    made.lens = std::move(lens);
    return made;
}

// One remembered line has a span with text, one has no span, and one has a span of blank text with
// a hint, which covers each outcome of item_quote except a usable span without any text.
api::lens::ReaderReactions report()
{
    api::lens::ReaderReactions made;
    made.remembered = {{"kept", "", {{0, 4, "lamp"}}}, {"unplaced", "", {}}, {"hinted", "the hint", {{1, 3, "  "}}}};
    made.questions = {{"why", "Why?", "", {{2, 5, "lit"}}}};
    return made;
}

TEST(Pointers, OfTheTranscriptInListOrder)
{
    api::lens::LensMeta persona;
    // Only the presence of a persona counts for the pointers, so a value-initialized one will do.
    persona.persona = api::lens::Persona{};
    persona.target = target(0, 0);
    persona.reader_reactions = report();
    api::lens::LensMeta reactions;
    reactions.target = target(0, 0);
    reactions.reader_reactions = report();
    api::lens::LensMeta no_report;
    no_report.target = target(0, 0);
    api::lens::LensMeta no_target;
    no_target.reader_reactions = report();

    // Index 0 has no lens, 1 has a persona beside its report, 2 lacks a report and 3 lacks a
    // target. Only 4 can yield pointers to report items.
    std::vector<Message> const messages{Message{}, answer(persona), answer(no_report), answer(no_target), answer(reactions)};
    std::vector<std::string> names;
    for (auto const& pointer : pointers_of(messages)) {
        names.push_back(debug_name(pointer));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Whole(1)", "Whole(4)", "Remembered(4, 0)", "Remembered(4, 2)", "Question(4, 0)"}));

    Message const& reacted = messages[4];
    EXPECT_EQ(quote(reacted, pointers::Remembered{4, 0}), "lamp");
    EXPECT_EQ(quote(reacted, pointers::Remembered{4, 2}), "the hint") << "a blank span text falls back to the hint";
    // The line without spans has neither a pointer in the list above nor a text.
    EXPECT_EQ(quote(reacted, pointers::Remembered{4, 1}), std::nullopt);
    EXPECT_EQ(quote(reacted, pointers::Question{4, 0}), "lit");
    // The report has a single question, so 7 is out of range.
    EXPECT_EQ(quote(reacted, pointers::Question{4, 7}), std::nullopt);
    // Both hold the numbers 4 and 0, so only the alternative's share of the hash tells them apart.
    EXPECT_NE(PointerHash{}(pointers::Remembered{4, 0}), PointerHash{}(pointers::Question{4, 0}));
}

TEST(WholeQuote, ABlankTargetTakesTheTextOfTheWritersMessageAboutTheSamePassage)
{
    Message asked;
    asked.id = "m1";
    asked.from_writer = true;
    asked.lens = api::lens::LensMeta{};
    asked.lens->target = target(4, 20, "  the asked passage ");

    // The answer has the asked message's passage but a blank text, and names that message by id,
    // so its text has to come from there.
    api::lens::LensMeta lens;
    lens.target = target(4, 20, " ");
    lens.source_user_message_id = "m1";
    Message const reply = answer(lens);
    std::vector<Message> messages{asked, reply};

    EXPECT_EQ(whole_quote(messages, reply, *reply.lens->target), "  the asked passage ") << "untrimmed";
    // The target is passed apart from the message, so its own text can be tried without altering
    // the reply; it wins over the asked text.
    EXPECT_EQ(whole_quote(messages, reply, target(4, 20, "own text")), "own text");

    messages[0].lens->target->page_number = 2;
    EXPECT_EQ(whole_quote(messages, reply, *reply.lens->target), std::nullopt) << "another passage";
    // Makes the passages equal again, so that the last check fails on the id alone.
    messages[0].lens->target->page_number.reset();
    messages[0].id = "m2";
    EXPECT_EQ(whole_quote(messages, reply, *reply.lens->target), std::nullopt) << "another message";
}

}  // namespace
}  // namespace workspace::chat::target_preview
