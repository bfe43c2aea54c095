// The assistant's prompts rule.

#include "testing/service/assistant/prompts_rule.h"

#include <gtest/gtest.h>

#include "testing/service/realtime_features.h"
#include "testing/service/json_replies.h"

namespace {

using standin::assistant::prompts_for;

// Gives 43 words in one sentence: "The tide", forty times "came", and "in.". That is past the
// 40-word mark, and none of the words is a filler, so the split instruction stands alone.
std::string long_sentence()
{
    std::string sentence = "The tide";
    for (int i = 0; i < 40; ++i) {
        sentence += " came";
    }
    return sentence + " in.";
}

TEST(PromptsRule, QuestionsAndInstructionsFollowFromTheSelection)
{
    struct Case {
        char const* name;
        std::string text;
        std::optional<std::string> context;
        std::vector<std::string> ask;
        std::vector<std::string> instruct;
    };
    // In these rows the word asked about is the longest in the selection, the first one on a tie:
    // "tide" comes before "came". Without a context there is no question about the place in the
    // paragraph. The filler row has just, very, really, quite in its text but expects very,
    // really, just, quite.
    Case const cases[] = {
        {"a word alone", "lantern", std::nullopt,
         {"What does \u201Clantern\u201D add here?", "Does this one sentence carry its weight?"}, {}},
        {"its place in the paragraph", "lantern", "The lantern maker worked all night long at the bench.",
         {"What does \u201Clantern\u201D add here?", "Does this one sentence carry its weight?",
          "Why does this come at the opening of its paragraph?"},
         {}},
        {"the close of it", "bench", "The lantern maker worked all night long at the bench",
         {"What does \u201Cbench\u201D add here?", "Does this one sentence carry its weight?",
          "Why does this come at the close of its paragraph?"},
         {}},
        {"sentences counted, fillers in the list's order", "It was just very dark. Really, \u201CQuite\u201D dark!", std::nullopt,
         {"What does \u201CReally\u201D add here?", "How do these 2 sentences build on each other?"},
         {"Cut \u201Cvery\u201D", "Cut \u201Creally\u201D", "Cut \u201Cjust\u201D", "Cut \u201Cquite\u201D"}},
        {"a sentence over 40 words", long_sentence(), std::nullopt,
         {"What does \u201Ctide\u201D add here?", "Does this one sentence carry its weight?"},
         {"Split the sentence that begins \u201CThe tide came came\u201D"}},
    };
    for (Case const& c : cases) {
        auto const prompts = prompts_for(c.text, c.context);
        // Whole vectors are compared, so the order and the number of suggestions matter as well as
        // their wording.
        EXPECT_EQ(prompts.ask, c.ask) << c.name;
        EXPECT_EQ(prompts.instruct, c.instruct) << c.name;
    }
}

TEST(PromptsRule, TheServiceAnswersTheRequestFrameFromItsFields)
{
    standin::RealtimeFeatures features;
    // The two adjacent raw literals join into one JSON object. Its `context` field is what brings
    // the third question, so the count of three below shows that the field reached the rule.
    auto const frames = features.stream(R"({"type":"prompt_suggestions_request","operation_id":"prompt_suggestions_1",)"
                                        R"("project_id":"p","page_id":"q","text":"harbour","context":"The harbour wall"})");
    ASSERT_EQ(frames.size(), 1U);
    auto const answer = standin::Json::parse(frames.front());
    EXPECT_EQ(answer["type"], "prompt_suggestions");
    EXPECT_EQ(answer["operation_id"], "prompt_suggestions_1");
    EXPECT_EQ(answer["ask"].size(), 3U);
    // With nothing to instruct, the field is still sent, as an empty array.
    EXPECT_EQ(answer["instruct"], standin::Json::array());
}

}  // namespace
