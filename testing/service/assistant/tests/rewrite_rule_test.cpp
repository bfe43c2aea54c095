// The assistant's rewrite versions, over small texts and over every seeded page, and as the
// stand-in streams them.

#include "testing/service/assistant/rewrite_rule.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "testing/service/assistant/page_reading.h"
#include "testing/service/realtime_features.h"
#include "util/utf8.h"

namespace standin::assistant {
namespace {

// A sentence of `count` words "w1 w2 …" with a comma after word `comma` (none for 0).
std::string sentence_of(std::size_t count, std::size_t comma)
{
    // Numbered words make a lost, repeated or misplaced word visible in a failure. For example,
    // sentence_of(3, 2) gives "w1 w2, w3.".
    std::string out;
    for (std::size_t i = 1; i <= count; ++i) {
        out += fmt::format("{}w{}{}", i == 1 ? "" : " ", i, i == comma ? "," : "");
    }
    return out + ".";
}

TEST(RewriteRule, DropsFillerAndSplitsLongSentencesNearTheirMiddle)
{
    // `v` is the version number, and a higher one lowers the word limit by eight: 40 for 1, 32 for
    // 2, 8 for 5 and 0 for 6. A sentence must exceed the limit before it is split, hence the pair
    // of rows with 40 and 41 words.
    struct Case {
        std::string name;
        std::string text;
        std::uint32_t v;
        std::string version;
    } const cases[] = {
        {"filler goes, its punctuation stays", "It was really cold, very cold. Really, it was just fine.", 1,
         "It was cold, cold. It was fine."},
        {"a sentence end moves back", "She was tired, actually.", 1, "She was tired."},
        {"an opening quote moves on", "\"Very well,\" she said.", 1, "\"Well,\" she said."},
        {"a sentence of filler alone stays", "Really. Quite.", 1, "Really. Quite."},
        {"40 words are not over the first limit", sentence_of(40, 20), 1, sentence_of(40, 20)},
        {"41 words split at the comma", sentence_of(41, 20), 1,
         sentence_of(20, 0) + " W21" + sentence_of(41, 0).substr(sentence_of(20, 0).size() - 1 + 4)},
        {"the second version's limit is 32", sentence_of(33, 10), 2,
         sentence_of(10, 0) + " W11" + sentence_of(33, 0).substr(sentence_of(10, 0).size() - 1 + 4)},
        {"a conjunction nearer the middle wins", "One two three, four five six and seven eight nine ten.", 5,
         "One two three, four five six. And seven eight nine ten."},
        {"nowhere to cut", sentence_of(50, 0), 1, sentence_of(50, 0)},
        {"a stray comma is no place to cut", "Wind , and rain and hail.", 6, "Wind , and rain. And hail."},
        {"lines keep their breaks", "Really?\n\nIt is just so.", 1, "Really?\n\nIt is so."},
        {"the hardest version splits every clause", "One two three, four five six and seven eight nine ten.", 6,
         "One two three. Four five six. And seven eight nine ten."},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(tightened(c.text, c.v), c.version) << c.name;
    }
}

TEST(RewriteRule, LaterVersionsCutHarderOverEverySeededPage)
{
    Library library = seeded_library();
    // Counts versions that differ from their page, so the test can't pass by finding nothing to
    // tighten anywhere.
    std::size_t changed = 0;
    for (auto const& page : library.pages) {
        // The 100,000-word draft is a test of size, not of prose; a rewrite is of a selection.
        if (page["id"] == "page-long-winter-draft") {
            continue;
        }
        auto const* stored = library.content(page["id"].get<std::string>());
        // A page without stored content, or whose content can't be read, is skipped.
        auto const reading = stored ? read_content(stored->text) : std::nullopt;
        if (!reading) {
            continue;
        }
        std::string text;
        for (auto const* paragraph : reading->paragraphs()) {
            // The blank line between paragraphs keeps the sentences of neighbouring paragraphs
            // apart.
            text += (text.empty() ? "" : "\n\n") + paragraph->text;
        }
        // Asks for four versions starting at number 1 with no texts to avoid, so the limits
        // checked below are 40, 32, 24 and 16 words.
        auto const versions = rewrite_versions(text, 4, 1, {});
        ASSERT_EQ(versions.size(), 4u);
        for (auto const& version : versions) {
            std::string const where = fmt::format("{} version {}", page["id"].get<std::string>(), version.number);
            // This holds in both directions: a changed text carries no warning, and an unchanged
            // one must carry one. The original is trimmed first because versions come back without
            // outer white space.
            EXPECT_EQ(version.warnings.empty(), version.text != util::utf8::trim_white_space(text)) << where;
            changed += version.warnings.empty() ? 1 : 0;
            for (auto const& sentence : sentences_in(version.text)) {
                auto const words = words_of(sentence.text);
                bool const cuttable = std::ranges::any_of(words, [](auto word) { return word.ends_with(',') || word.ends_with(';'); });
                // A sentence may stay over its version's limit if it has no comma or semicolon to
                // cut at. For version 4 the limit is 48 - 32 = 16 words.
                EXPECT_TRUE(words.size() <= 48 - 8 * version.number || !cuttable || words.size() <= 1) << where << ": " << sentence.text;
                for (auto word : words) {
                    EXPECT_EQ(std::ranges::find(filler_words, bare(word)), filler_words.end()) << where << ": " << sentence.text;
                }
            }
        }
        // A version repeats the one before only when no harder version differs.
        if (versions[1].text == versions[0].text) {
            // Equal first and second versions are accepted if the hardest setting, 6, also gives
            // that text; otherwise a harder version was available and should have been used.
            EXPECT_EQ(tightened(text, 6), versions[0].text) << page["id"];
        }
    }
    EXPECT_GT(changed, 0u);
}

TEST(RewriteRule, AVersionTheWriterHasTakesTheNextAndAnUnchangedOneSaysSo)
{
    std::string const text = "She was very tired, and the road was long, and the rain did not stop for hours on end.";
    std::string const first = tightened(text, 1);
    ASSERT_NE(first, text);
    // The text to avoid is wrapped in a space and a newline, so it must still be recognised when
    // its outer white space differs.
    auto const avoided = rewrite_versions(text, 1, 1, {" " + first + "\n"});
    ASSERT_EQ(avoided.size(), 1u);
    EXPECT_EQ(avoided[0].number, 1u);
    EXPECT_NE(avoided[0].text, first);
    // Once the first version is ruled out, the next is made by tightening that version further,
    // though it still carries the number asked for.
    EXPECT_EQ(avoided[0].text, tighter_sentence(first).value());

    // Two versions starting at 3 are numbered 3 and 4. The text is trimmed even when nothing else
    // changes.
    auto const unchanged = rewrite_versions("  The tide came in.\n", 2, 3, {});
    ASSERT_EQ(unchanged.size(), 2u);
    EXPECT_EQ(unchanged[1].number, 4u);
    EXPECT_EQ(unchanged[1].text, "The tide came in.");
    EXPECT_EQ(unchanged[1].warnings, std::vector<std::string>{"Nothing to tighten."});
}

TEST(RewriteRule, TheStandInStreamsTheVersionsInPacedPieces)
{
    RealtimeFeatures features;
    // Up to three words go into a piece, and the zero delay keeps the test from waiting.
    features.pace(3, std::chrono::milliseconds(0));
    std::string const text = "It was really a very long night.";
    Json const request{{"type", "rewrite_request"}, {"operation_id", "rewrite_op-1"}, {"text", text},
                       {"operation_type", "tighten"}, {"num_versions", 2}, {"start_version", 1},
                       {"avoid_texts", Json::array()}, {"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"}};
    // Pieces are gathered by version number, so the joined text can be checked against that
    // version's final text.
    std::map<std::uint32_t, std::string> content;
    std::vector<Json> finals;
    for (auto const& frame : features.stream(request.dump())) {
        Json const read = Json::parse(frame);
        if (read["type"] == "content") {
            EXPECT_LE(words_of(read["content"].get<std::string>()).size(), 3u);
            content[read["version"]] += read["content"].get<std::string>();
        } else if (read["type"] == "version_final") {
            finals.push_back(read);
        }
    }
    ASSERT_EQ(finals.size(), 2u);
    EXPECT_EQ(finals[0]["final_text"], "It was a long night.");
    EXPECT_EQ(finals[0]["warnings"], Json::array());
    EXPECT_EQ(content[1], "It was a long night.");
    // No harder version differs, so the second is the first again rather than the text unchanged.
    EXPECT_EQ(finals[1]["final_text"], "It was a long night.");
    EXPECT_EQ(finals[1]["version"], 2);

    Json wrong = request;
    // A number among the texts to avoid makes the request invalid. It is answered by a single
    // error frame, with no content before it.
    wrong["avoid_texts"] = Json::array({1});
    auto const refused = features.stream(wrong.dump());
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(Json::parse(refused[0])["code"], "invalid_request");
}

}  // namespace
}  // namespace standin::assistant
