/*
 * Tests text generated from the page's own words, first by calling continuation directly and then
 * through the frames that RealtimeFeatures streams for a caret request. The request carries the
 * text around the caret, an intent, a length preset and an optional revision, and these alone
 * decide the result. The stream sends the text in pieces, then whole, then a closing frame that
 * counts the versions that succeeded.
 */
#include "testing/service/assistant/continuation_rule.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/service/assistant/page_reading.h"
#include "testing/service/realtime_features.h"

// The assistant's continuation at the caret, and the stand-in's stream of it.
namespace standin::assistant {
namespace {

// "came in" is followed once by "over" and once by "and", and "the boats" by "rose" and by "rise".
// Such repeats give the chain more than one way to go, which the regenerated text needs in order
// to differ.
constexpr std::string_view page =
    "The tide came in over the stones. The tide came in and the boats rose with it. Mara watched the boats rise "
    "and the gulls turn over the harbour wall.";

TEST(ContinuationRule, TheChainFollowsThePageFromTheWordsBeforeTheCaret)
{
    // The first two fields are the text before the caret and the text after it.
    ContinuationAsk ask{page, "", "continue_paragraph", "default", std::nullopt, 0};
    std::string const first = continuation(ask);
    EXPECT_EQ(first, continuation(ask)) << "one request, one text";
    auto const words = words_of(first);
    EXPECT_EQ(words.size(), 16u);
    // Every word of it comes from the page.
    for (auto const word : words) {
        EXPECT_NE(page.find(word), std::string_view::npos) << word;
    }
    // The page ends "harbour wall."; the chain goes on from there, at a pair drawn from the page.
    ask.revision_command = "regenerate";
    ask.revision_count = 1;
    EXPECT_NE(continuation(ask), first) << "Try again gives another";

    // The command acts on the preset's length: "longer" doubles 32 to 64 and "shorter" halves 16
    // to 8. A preset that isn't known counts as the default.
    struct Length {
        char const* preset;
        std::optional<std::string_view> command;
        std::size_t words;
    } const lengths[] = {{"short", std::nullopt, 8},   {"default", std::nullopt, 16}, {"long", std::nullopt, 32},
                         {"long", "longer", 64},       {"default", "shorter", 8},     {"unheard", std::nullopt, 16}};
    for (auto const& l : lengths) {
        EXPECT_EQ(continuation_length(l.preset, l.command), l.words) << l.preset;
    }
    // With this intent the text must end at a sentence mark, so no word count is expected of it.
    std::string const sentence = continuation({page, "", "complete_sentence", "default", std::nullopt, 0});
    ASSERT_FALSE(sentence.empty());
    EXPECT_TRUE(sentence.ends_with('.') || sentence.ends_with('!') || sentence.ends_with('?')) << sentence;
    EXPECT_EQ(continuation({"Two words", "", "continue_paragraph", "default", std::nullopt, 0}), "");
    // The text after the caret joins the chain.
    std::string const after = continuation({"Sails", "lift the boats over the bar.", "continue_paragraph", "short", std::nullopt, 0});
    // The two texts hold seven words between them, so eight can only be reached by using some
    // again.
    EXPECT_EQ(words_of(after).size(), 8u);
}

TEST(ContinuationRule, TheStandInStreamsItAndSaysWhenNothingCameOfIt)
{
    RealtimeFeatures features;
    nlohmann::json request{{"type", "caret_assist_request"}, {"operation_id", "caret_assist_1"}, {"intent", "start_new_paragraph"},
                           {"length_preset", "long"}, {"text", std::string(page)},
                           {"cursor_context", {{"followingSnippet", ""}}}, {"num_versions", 1}};
    auto const frames = features.stream(request.dump());
    // Stops the test early on a short stream, before the last frame is read.
    ASSERT_GE(frames.size(), 5u);
    std::string content;
    std::string final_text;
    for (auto const& frame : frames) {
        auto const read = nlohmann::json::parse(frame);
        if (read["type"] == "content") {
            content += read["content"].get<std::string>();
        } else if (read["type"] == "version_final") {
            final_text = read["final_text"];
        }
    }
    // The pieces must join to exactly the final text, spaces included, since they are appended
    // with nothing between them.
    EXPECT_EQ(content, final_text);
    EXPECT_EQ(words_of(final_text).size(), 32u);
    EXPECT_EQ(nlohmann::json::parse(frames.back())["type"], "stream_end");
    EXPECT_EQ(nlohmann::json::parse(frames.back())["successful_versions"], 1);

    // One word gives the chain nothing to follow; the stream still closes with a count, which is
    // zero.
    request["text"] = "Hi";
    auto const empty = features.stream(request.dump());
    EXPECT_EQ(nlohmann::json::parse(empty.back())["successful_versions"], 0);
}

}  // namespace
}  // namespace standin::assistant
