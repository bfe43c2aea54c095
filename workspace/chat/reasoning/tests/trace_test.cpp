// The trace's words: readable keys with the full case mappings, labels, lines and durations.

#include <gtest/gtest.h>

#include "workspace/chat/reasoning/trace.h"

namespace workspace::chat::reasoning {
namespace {

using api::chat_agents::AgentStatus;
using api::chat_agents::ChatAgent;
using namespace std::chrono_literals;

// Checks the words a trace is told in: keys made readable, counted labels, step lines and rounded
// durations. Each function is called on its own with literal input, without a running turn behind
// it.
TEST(Trace, KeysReadAsWordsWithTheFullCaseMapping)
{
    struct Case {
        char const* key;
        char const* words;
    };
    // Runs of '-' and '_' become one blank, and a key of nothing else gets the fallback. Capitals
    // can grow: "ß" becomes the two letters "SS".
    for (Case c : {Case{"web_search", "Web search"}, Case{"get-page__text", "Get page text"}, Case{"_-_", "Tool activity"},
                   Case{"", "Tool activity"}, Case{"ßtraße", "SStraße"}, Case{"ǆungla", "Ǆungla"}}) {
        EXPECT_EQ(humanized(c.key), c.words) << c.key;
    }
    // Lowering "İ" gives two code points, an i and a combining dot, so the first letter cannot be
    // swapped byte for byte.
    for (Case c : {Case{"Searched the web", "searched the web"}, Case{"İstanbul", "i\u0307stanbul"}, Case{"", ""},
                   Case{"Éclair", "éclair"}}) {
        EXPECT_EQ(trace::lowercase_first(c.key), c.words) << c.key;
    }
}

TEST(Trace, LabelsCountAgentsSourcesAndRepeats)
{
    ChatAgent const working{"a", "Critic", AgentStatus::working, "", 0, std::nullopt};
    ChatAgent const done{"b", "Editor", AgentStatus::completed, "", 2, std::nullopt};
    // One agent at work makes the whole label "Running", and the count takes in the finished one
    // too.
    EXPECT_EQ(trace::agents_label({working, done}), "Running 2 reader agents");
    EXPECT_EQ(trace::agents_label({done}), "Ran 1 reader agent");
    EXPECT_EQ(trace::sources_label(1), "Found 1 source");
    EXPECT_EQ(trace::sources_label(3), "Found 3 sources");

    Activity read{"1", "get_page_text", "Read page", std::string("Chapter 1"), 1, false};
    EXPECT_EQ(read.line(), "Read page");
    read.count = 3;
    EXPECT_EQ(read.line(), "Read page 3 times");
    // The count is still 3, but a failed line leaves it out. The detail is in none of these lines.
    read.failed = true;
    EXPECT_EQ(read.line(), "Read page failed");
}

TEST(Trace, DurationsRoundToTheNearestSecond)
{
    struct Case {
        std::chrono::nanoseconds elapsed;
        char const* text;
    };
    // Rounding comes before the split into minutes: 59.5 seconds become 60 and read "1m 0s", never
    // "60s". An hour stays in minutes, "60m 0s".
    for (Case c : {Case{59'499ms, "59s"}, Case{59'500ms, "1m 0s"}, Case{3'599'500ms, "60m 0s"}, Case{400ms, "0s"},
                   Case{61'600ms, "1m 2s"}}) {
        EXPECT_EQ(trace::duration(c.elapsed), c.text) << c.elapsed.count();
    }
}

}  // namespace
}  // namespace workspace::chat::reasoning
