// The readings of the page around the caret, and the context the service is sent from them.

#include "assist/caret/analysis.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "assist/caret/analysis/dialogue.h"
#include "assist/caret/analysis/text.h"
#include "assist/caret/generation.h"
#include "assist/caret/scene_context.h"
#include "editor/tests/notation.h"

namespace assist::caret::analysis {
namespace {

// The place at the caret of a page in the editor tests' notation.
std::optional<Place> place_in(std::string_view page)
{
    // The reader works on this document, so the parsed page is kept in a local until the place has
    // been found.
    auto const parsed = editor::notation::parse(page);
    return place(Reader(parsed.doc.root()), parsed.head);
}

// `count` words "w1 w2 …", each ending a sentence every `every` words (never for 0).
std::string words(std::size_t count, std::size_t every = 0, std::string_view stem = "w")
{
    // For example, words(4, 2) gives "w1 w2. w3 w4.". The numbers make every word different, so a
    // test can tell exactly where a text was cut, and the check for 0 comes before the remainder
    // so that nothing is divided by zero.
    std::string out;
    for (std::size_t i = 1; i <= count; ++i) {
        out += fmt::format("{}{}{}{}", i == 1 ? "" : " ", stem, i, every != 0 && i % every == 0 ? "." : "");
    }
    return out;
}

TEST(CaretPlace, KindsFollowTheFirstRuleThatDecides)
{
    // The notation holds no straight quote, so speech here is in curly quotes.
    struct Case {
        // Neighbouring rows differ in little, to show where a rule stops. Two empty paragraphs
        // before the caret's make a scene break, one does not. A colon after "replied" ends the
        // speech tag, so the caret is at a sentence start instead of after dialogue. With the
        // caret after the space the kind is a sentence end, before the space a sentence start.
        char const* page;
        PositionType kind;
    } const cases[] = {
        {"<p>|</p>", PositionType::EmptyDocument},
        {"<p>  <br>|</p><hr>", PositionType::EmptyDocument},
        {"<p></p><p>|</p><p></p>", PositionType::EmptyDocument},
        {"<p>He left. ***</p><p>|</p>", PositionType::SceneBreak},
        {"<p>Wait --- here| now.</p>", PositionType::SceneBreak},
        {"<p>a</p><p></p><p></p><p>b|</p>", PositionType::SceneBreak},
        {"<p>a</p><p></p><p>b|c d</p>", PositionType::SentenceMiddle},
        {"<p>“Hello th|ere,” she said.</p>", PositionType::InsideDialogue},
        {"<p>“Hello,” s|he smiled and left the room.</p>", PositionType::AfterDialogue},
        {"<p>“Hello,” Mara replied quietly.| More.</p>", PositionType::AfterDialogue},
        {"<p>“Hello,” Mara replied: quietly.| More.</p>", PositionType::SentenceStart},
        {"<p>Then she s|aid “Go.”</p>", PositionType::BeforeDialogue},
        {"<p>|Then she said “Go.”</p>", PositionType::ParagraphStart},
        {"<p>Then he tu|rned and said “Go.”</p>", PositionType::SentenceMiddle},
        {"<p>“Go.”</p><p>|</p><p>x</p>", PositionType::AfterDialogueParagraph},
        {"<p>Go.</p><p>|</p><p>x</p>", PositionType::EmptyParagraph},
        {"<p>|It rained.</p>", PositionType::ParagraphStart},
        {"<p>It rained.|</p>", PositionType::ParagraphEnd},
        {"<p>She called “Wait|</p>", PositionType::DialogueParagraphEnd},
        {"<p>It rained. |Then</p>", PositionType::SentenceEnd},
        {"<p>It rained.| Then</p>", PositionType::SentenceStart},
        {"<p>Hi. t|here</p>", PositionType::SentenceMiddle},
        {"<p>It ra|ined hard</p>", PositionType::SentenceMiddle},
        {"<h1>Ti|tle</h1><p>x</p>", PositionType::PageEnd},
    };
    for (auto const& c : cases) {
        auto const found = place_in(c.page);
        // An ASSERT, since the place is dereferenced on the next line.
        ASSERT_TRUE(found) << c.page;
        // Compares the wire names so that a failure prints the two kinds in words.
        EXPECT_EQ(wire_name(found->position_type), wire_name(c.kind)) << c.page;
    }
    // The same heading as in the last row, now with 60 words after it. The short page counted as
    // its end; this one no longer does, and the next rule decides.
    std::string const long_heading = fmt::format("<h1>Ti|tle</h1><p>{}</p>", words(60));
    auto const heading = place_in(long_heading);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->position_type, PositionType::ParagraphMiddle);
    // A heading is not a paragraph, so the caret has a kind here but no paragraph text.
    EXPECT_EQ(heading->current_paragraph, "");
}

TEST(CaretPlace, AContinuationInterruptsAWordAndAClauseStillOpen)
{
    struct Case {
        char const* page;
        // An open clause needs writing after the caret to be interrupted: "The sea, " followed by
        // words is, but at the end of the paragraph, or with nothing but an ellipsis after it, it
        // is not.
        bool interrupts;
    } const cases[] = {
        {"<p>Wo|rd here.</p>", true},
        {"<p>The sea, |and more words</p>", true},
        {"<p>The sea —|and more</p>", true},
        {"<p>“Wait, |he said, now”</p>", true},
        {"<p>The sea, |</p>", false},
        {"<p>The sea, |…</p>", false},
        {"<p>It rained.|</p>", false},
        {"<p>It rained |hard.</p>", false},
        // Beside a scene break the kind is the break's, whatever the clause.
        {"<p>***</p><p>The sea, |and more</p>", false},
        {"<p>Wait: --- |here now</p>", false},
        {"<h1>Title, |more</h1><p>x</p>", false},
        {"<p>|</p>", false},
    };
    for (auto const& c : cases) {
        auto const parsed = editor::notation::parse(c.page);
        EXPECT_EQ(interrupts(Reader(parsed.doc.root()), parsed.head), c.interrupts) << c.page;
    }
    // Position 99 lies outside a page of two letters; the answer is false, not a failure.
    EXPECT_FALSE(interrupts(Reader(editor::notation::parse("<p>ab|</p>").doc.root()), 99));
}

TEST(CaretPlace, BeforeDialogueCountsUnitsToTheOpeningQuote)
{
    // Nine units before the quote is near it; ten is not.
    EXPECT_EQ(place_in("<p>x a|bcdefghi “Go.”</p>")->position_type, PositionType::BeforeDialogue);
    // Moving the caret one letter to the left adds the "a": "bcdefghi " is eight letters and a
    // space, "abcdefghi " nine letters and a space.
    EXPECT_NE(place_in("<p>x |abcdefghi “Go.”</p>")->position_type, PositionType::BeforeDialogue);
}

TEST(CaretPlace, BoundaryContextReadsTheCharactersBesideTheCaret)
{
    // At either edge of the paragraph there is no character to give, so the text is empty and the
    // class says which edge it is.
    auto const at_start = place_in("<p>|Ab</p>")->boundary_context;
    EXPECT_EQ(at_start.char_before, "");
    EXPECT_EQ(at_start.left_class, CharClass::Start);
    EXPECT_TRUE(at_start.paragraph_boundary);
    auto const at_end = place_in("<p>Ab.|</p>")->boundary_context;
    EXPECT_EQ(at_end.char_after, "");
    EXPECT_EQ(at_end.right_class, CharClass::End);
    EXPECT_TRUE(at_end.after_sentence_punctuation);
    EXPECT_FALSE(at_end.before_sentence_start);
    // A line break inside a paragraph reads like the paragraph's start: no character before the
    // caret, and the class Start rather than LineBreak.
    auto const by_break = place_in("<p>ab<br>|cd</p>")->boundary_context;
    EXPECT_EQ(by_break.char_before, "");
    EXPECT_EQ(by_break.left_class, CharClass::Start);
    auto const inside = place_in("<p>a|b</p>")->boundary_context;
    EXPECT_TRUE(inside.inside_word);
    // The character right after the caret is a space, yet a sentence start is reported: the space
    // is passed over to reach the capital.
    auto const before_capital = place_in("<p>Go.| Then</p>")->boundary_context;
    EXPECT_TRUE(before_capital.before_sentence_start);
    EXPECT_TRUE(before_capital.sentence_boundary);
    // A character outside the Basic Multilingual Plane is read whole and counts two units.
    auto const wide = place_in("<p>a\xF0\x9F\x98\x80|b</p>");
    EXPECT_EQ(wide->boundary_context.char_before, "\xF0\x9F\x98\x80");
    EXPECT_EQ(wide->cursor_offset_in_paragraph, 3u);
    EXPECT_EQ(wide->boundary_context.left_class, CharClass::Other);
}

TEST(CaretPlace, ClassesAndSentences)
{
    struct Class {
        char const* character;
        CharClass expected;
    } const classes[] = {{"", CharClass::End},  {" ", CharClass::Space},   {"\n", CharClass::LineBreak}, {"\xC2\xA0", CharClass::Space},
                         {"7", CharClass::Word}, {"\xC3\xA9", CharClass::Word}, {";", CharClass::Punct},      {"\xE2\x80\x9D", CharClass::Quote},
                         {"'", CharClass::Quote}, {"\xE2\x80\x94", CharClass::Other}};
    for (auto const& c : classes) {
        // The second argument is the class an empty character gets, here End. Note the less
        // obvious rows: a no-break space is a space, an accented letter a word character, the
        // straight apostrophe a quote, and the long dash Other, not punctuation.
        EXPECT_EQ(classify(c.character, CharClass::End), c.expected) << c.character;
    }
    // Right behind the last mark the sentence just ended is still the current one, with its stop.
    // Inside a text the stop is left out, as "Two three" shows, and after "ab!!" the caret belongs
    // to what follows.
    EXPECT_EQ(text::current_sentence("Hello.", 6), "Hello.");
    EXPECT_EQ(text::current_sentence("ab!! cd", 4), "cd");
    EXPECT_EQ(text::current_sentence("One. Two three. Four", 7), "Two three");
    // Counted from just behind the last mark before the caret, so the space after the mark counts:
    // position 3 gives 0 and position 4 gives 1. Without a mark it is the distance from the start.
    EXPECT_EQ(text::offset_in_sentence("Hi. there", 3), 0u);
    EXPECT_EQ(text::offset_in_sentence("Hi. there", 4), 1u);
    EXPECT_EQ(text::offset_in_sentence("no marks", 5), 5u);
    // Blank lines at the end are skipped, and the last line with text decides. An opening quote is
    // enough; the speech need not be closed.
    EXPECT_TRUE(dialogue::previous_paragraph_is_dialogue("a\n\xE2\x80\x9CGo\n  \n"));
    EXPECT_FALSE(dialogue::previous_paragraph_is_dialogue("\xE2\x80\x9CGo\nplain"));
}

TEST(CaretPlace, PreviousContextKeepsThreeParagraphsAndAThousandWords)
{
    auto const page = editor::notation::parse(fmt::format("<p>{}</p><p>{}</p><p>x|</p>", words(600), words(500)));
    auto const kept = Reader(page.doc.root()).previous_context(page.head);
    // The 600 words go once the 500 come; the caret's own paragraph counts too.
    EXPECT_EQ(kept.paragraph_count, 2u);
    // 600, 500 and 1 would make 1101 words, over the thousand, so the oldest paragraph is dropped
    // whole, not shortened. That leaves 500 + 1 words.
    EXPECT_EQ(kept.word_count, 501u);
    auto const many = editor::notation::parse("<p>a</p><ul><li><p>b</p></li></ul><p>c</p><blockquote><p>d|e</p></blockquote><p>f</p>");
    auto const last = Reader(many.doc.root()).previous_context(many.head);
    // Paragraphs inside lists and quotes count like the others. "a" falls to the limit of three
    // and "f" comes after the caret, while the caret's own paragraph is given whole, including the
    // "e" behind the caret.
    EXPECT_EQ(last.paragraphs, (std::vector<std::string>{"b", "c", "de"}));
    EXPECT_EQ(last.context_text, "b\n\nc\n\nde");
}

TEST(CaretPreceding, TheWalkCutsTheWritingBeforeTheCaretToItsBudget)
{
    struct Case {
        std::string name;
        std::string raw;
        std::string expected;
    };
    // Each piece has its own stem, so the result shows which pieces were kept, and a full stop
    // after every tenth word gives the cut a sentence to end at.
    std::string const tail600 = words(600, 10, "t");
    std::string const tail400 = words(400, 10, "t");
    std::string const p300a = words(300, 10, "a");
    std::string const p300b = words(300, 10, "b");
    std::string const p500 = words(500, 10, "c");
    std::string const whole = words(3000, 10);
    // In the fourth case the last two paragraphs make 800 words and are kept, while the third
    // would make 1100 and is left out. In the fifth there is no paragraph to stop at, so the cut
    // falls between sentences: w1800 ends one, and the text from w1801 to w3000 remains, 1200
    // words. The + 1 steps over the space that was searched for along with the word.
    Case const cases[] = {
        {"a short page whole, trimmed", "  One two.\nThree.  ", "One two.\nThree."},
        {"after the last scene break", words(900) + "\n***\n" + tail600, tail600},
        {"a short tail after the break walks instead", words(1100, 10, "h") + "\n\n***\n\n" + tail400,
         "***\n\n" + tail400 /* placeholder, checked below */},
        {"two paragraphs fit, the oldest does not", p300a + "\n\n" + p300b + "\n\n" + p500, p300b + "\n\n" + p500},
        {"one piece of 3000 words gives its last sentences", whole, words(3000, 10).substr(whole.find(" w1801") + 1)},
    };
    for (auto const& c : cases) {
        if (c.name.starts_with("a short tail")) {
            // 400 words after "***" are too few: the paragraph walk takes the tail and the marker,
            // which fit, and stops at the long piece before them.
            std::string const got = preceding_text(c.raw);
            EXPECT_TRUE(got.ends_with(tail400)) << c.name;
            // The space after "h1" matters: without it, a text cut at "h10" or "h101" would count
            // as the beginning too.
            EXPECT_FALSE(got.starts_with("h1 ")) << c.name;
            continue;
        }
        EXPECT_EQ(preceding_text(c.raw), c.expected) << c.name;
    }
}

TEST(CaretFollowing, TheSnippetEndsWhereASentenceAQuoteOrAWordDoes)
{
    // Builds 600 characters without a space, quote or sentence mark except the one put at `at`, so
    // nothing else in the text can decide where the snippet ends.
    auto const run = [](std::size_t at, char mark) {
        std::string text(600, 'x');
        for (std::size_t i = 10; i < 600; i += 11) {
            text[i] = 'y';
        }
        text[at] = mark;
        return text;
    };
    // A full stop at unit 300 ends the snippet right after it.
    EXPECT_EQ(following_snippet(run(300, '.')), run(300, '.').substr(0, 301));
    // At unit 200 it is too early: no quote nor space follows, so the whole cut of 500 stays.
    EXPECT_EQ(following_snippet(run(200, '.')).size(), 500u);
    std::string quoted = run(200, '.');
    // The quote belongs to the snippet, so with the mark at 420 the snippet is 421 long. A space
    // is left out instead: the one at 450 below gives 450.
    quoted[420] = '"';
    EXPECT_EQ(following_snippet(quoted), quoted.substr(0, 421));
    std::string spaced = run(200, '.');
    spaced[450] = ' ';
    EXPECT_EQ(following_snippet(spaced), spaced.substr(0, 450));
    // A text shorter than the cut is given whole, with the blanks around it trimmed.
    EXPECT_EQ(following_snippet("  the end  "), "the end");
}

TEST(CaretScenes, TheActiveSceneIsTheBestMatchAndTheLaterOnATie)
{
    using scenes::CaretScene;
    CursorAnalysis analysis;
    analysis.preceding_text = "Mara walked along the harbour wall.";
    // The fourth value is the scene's page. "Elsewhere" repeats several words of the text but is
    // on page 5, so it must not be chosen for page 2.
    std::vector<CaretScene> const list{
        {"Arrival", "The ferry docks at dawn.", {"Oskar"}, 2, 1},
        {"Harbour", "Mara waits.", {"Mara", "Mara", " "}, 2, 2},
        {"Wall", "Mara climbs the harbour steps.", {}, 2, 3},
        {"Elsewhere", "Mara harbour wall.", {}, 5, 4},
        {"Night", "Lanterns.", {}, 2, 5},
    };
    auto const context = scene_context::scene_context(list, 2, analysis);
    ASSERT_TRUE(context);
    // The summary of "Wall" shares "mara", "the" and "harbour" with the text before the caret,
    // that of "Harbour" only "mara".
    EXPECT_EQ(context->active_scene_title, "Wall");
    // The summary is built around the active scene, with the scene before it and the one after it,
    // so "Arrival" is left out.
    EXPECT_EQ(context->page_summary, "Harbour. Mara waits. | Wall. Mara climbs the harbour steps. | Night. Lanterns.");
    // Equal scores: the later scene wins.
    std::vector<CaretScene> const tied{{"One", "Mara", {}, 2, 1}, {"Two", "Mara", {"Ada"}, 2, 2}};
    EXPECT_EQ(scene_context::scene_context(tied, 2, analysis)->active_scene_title, "Two");
    // No shared word: the first three lines alone.
    CursorAnalysis unrelated;
    unrelated.preceding_text = "Nothing here matches.";
    auto const plain = scene_context::scene_context(list, 2, unrelated);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->active_scene_title);
    EXPECT_EQ(plain->page_summary, "Arrival. The ferry docks at dawn. | Harbour. Mara waits. | Wall. Mara climbs the harbour steps.");
    // A page without scenes gives no context at all, not an empty one.
    EXPECT_FALSE(scene_context::scene_context(list, 9, analysis));
    // The ellipsis counts towards the limit: 79 letters and one character make 80, though that
    // character takes three bytes.
    EXPECT_EQ(scene_context::truncate(std::string(100, 'a'), 80), std::string(79, 'a') + "\xE2\x80\xA6");
    // Words are compared in lower case and keep an apostrophe or hyphen inside them. A letter
    // outside ASCII ends the word, so "café" is read as "caf".
    EXPECT_EQ(scene_context::words("Don't-stop the harbour's 3rd caf\xC3\xA9 there"),
              (std::unordered_set<std::string>{"don't-stop", "the", "harbour's", "caf"}));
}

TEST(CaretContext, TheCursorContextIsWrittenKeyByKey)
{
    auto const page = editor::notation::parse("<p>It rained.|</p>");
    Reader const reader(page.doc.root());
    // The place is dereferenced unchecked, as this fixed page is known to have a caret in a
    // paragraph.
    auto analysis = analyze(reader, *place(reader, page.head), page.head);
    // Compared as text, so the order and spelling of the keys are part of the test. The paragraph
    // holds 10 units; its opening makes the caret's position 11 and its closing the length 12.
    // Behind the final stop the sentence is still "It rained.", but the offset in it is 0. The
    // closing brace is missing on purpose: each case adds its own ending.
    std::string const analysed =
        R"({"positionType":"paragraph-end","currentParagraph":"It rained.","cursorOffsetInParagraph":10,)"
        R"("boundaryContext":{"charBefore":".","charAfter":"","leftClass":"punct","rightClass":"end","insideWord":false,)"
        R"("betweenWords":false,"sentenceBoundary":true,"paragraphBoundary":true,"afterSentencePunctuation":true,)"
        R"("beforeSentenceStart":false},"cursorPosition":11,"positionMetadata":{"isNearPageEnd":true,"isNearSceneBreak":false},)"
        R"("currentSentence":"It rained.","previousContext":{"paragraphs":["It rained."],"paragraphCount":1,"wordCount":2,)"
        R"("contextText":"It rained."},"precedingText":"It rained.","followingSnippet":"","cursorOffsetInSentence":0,)"
        R"("totalDocumentLength":12,"isEmptyDocument":false,"contextWordCount":4)";
    struct Case {
        char const* name;
        std::optional<scene_context::SceneContext> scenes;
        std::string expected;
    };
    // A title, summary or list of characters that is absent has its key left out, not written as
    // null or as an empty list. The page's summary is present whenever there are scenes.
    Case const cases[] = {
        {"a scene without a summary", scene_context::SceneContext{"Harbour. Mara waits.", "Harbour", std::nullopt, {"Mara"}},
         analysed +
             R"(,"sceneContext":{"page_summary":"Harbour. Mara waits.","active_scene_title":"Harbour","active_scene_characters":["Mara"]}})"},
        {"no scenes", std::nullopt, analysed + "}"},
        {"only the page's summary", scene_context::SceneContext{"Harbour.", std::nullopt, std::nullopt, {}},
         analysed + R"(,"sceneContext":{"page_summary":"Harbour."}})"},
        {"every key of the scene", scene_context::SceneContext{"Harbour.", "Wall", "Mara climbs.", {"Mara", "Ada"}},
         analysed +
             R"(,"sceneContext":{"page_summary":"Harbour.","active_scene_title":"Wall","active_scene_summary":"Mara climbs.","active_scene_characters":["Mara","Ada"]}})"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(generation::cursor_context({analysis, c.scenes}), c.expected) << c.name;
    }
}

TEST(CaretContext, TheRequestTakesTheSettingsAndLeavesOutWhatIsEmpty)
{
    auto const page = editor::notation::parse("<p>|Start here.</p>");
    Reader const reader(page.doc.root());
    auto const analysis = analyze(reader, *place(reader, page.head), page.head);
    // The model is an empty string here, which the request treats as no model named.
    generation::RequestInputs inputs{"project-1", "page-1", 4, util::SharedString(), host::CaretSettings{}, nullptr};
    auto const plain = generation::request(3, analysis, std::nullopt, inputs);
    // The intent follows from the caret's place, here the start of a paragraph that already has
    // text.
    EXPECT_EQ(plain.intent, "start_new_paragraph");
    // Nothing before the caret: the previous context, a space and the caret's paragraph again.
    EXPECT_EQ(plain.text, "Start here. Start here.");
    EXPECT_FALSE(plain.model);
    EXPECT_FALSE(plain.revision);
    inputs.model = util::SharedString(std::string("orlith-quill-2"));
    inputs.settings = host::CaretSettings{util::SharedString(std::string("long")), util::SharedString(std::string("literary")), {}};
    auto const revised = generation::request(0, analysis, generation::Revision{"  the tide  ", 2, 2}, inputs);
    EXPECT_EQ(revised.model, "orlith-quill-2");
    EXPECT_EQ(revised.length_preset, "long");
    EXPECT_EQ(revised.base_style, "literary");
    ASSERT_TRUE(revised.revision);
    // The revision gives its command as a number and the request names it by its word.
    EXPECT_EQ(revised.revision->revision_command, "shorter");
    // The spaces around the earlier suggestion are trimmed before it is sent back.
    EXPECT_EQ(revised.revision->previous_suggestion, "the tide");
    EXPECT_EQ(revised.revision->revision_count, 2u);
}

}  // namespace
}  // namespace assist::caret::analysis
