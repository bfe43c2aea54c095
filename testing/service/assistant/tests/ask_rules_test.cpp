/*
 * Sends Ask requests about a quoted passage through `chat_turn` and checks the frames that come
 * back. The `ask` helper builds the request and parses the frames; `first`, `index_of` and `text`
 * then pick out one frame, its position or the final answer. The tests compare whole answers where
 * the wording is fixed, positions where the order of frames matters, and metadata where the client
 * reads it further. The last test builds its own request without a quote, to show where the answer
 * comes from then.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "api/chat_meta.h"
#include "testing/service/assistant/chat_turn.h"
#include "util/json.h"

// An Ask about a selection: the chat's rules over the quoted passage, not the page, with the Ask's
// own additions for a bold lead, a web search, links and a research trail.
namespace {

using standin::Json;

// The expected counts below rest on this text: sentences of 11, 5 and 9 words make 25, and the
// blank line makes two paragraphs. Changing a word here changes the answers, and its first three
// words also form the search query.
std::string const passage = "Ilse Marrow was eleven the first time she saw the sea. She hated it on sight.\n\n"
                            "The harbour of Vell smelled of tar and herring.";

class AskRules : public ::testing::Test {
protected:
    // The `context` text deliberately differs from the quote and from the page, so an answer drawn
    // from it would not match. Answers stream three words to a frame.
    std::vector<Json> ask(std::string question, std::string const& quoted = passage)
    {
        Json request{{"type", "chat_request"}, {"operation_id", "chat_ask-1"}, {"message", std::move(question)},
                     {"project_id", "project-salt-road"}, {"page_number", 1},
                     {"context_items", Json::array({Json{{"kind", "text_quote"}, {"text", quoted}, {"source_page", 1}}})},
                     {"context", "[Surrounding paragraph]\nSomething else entirely."}, {"intent", "ask"}};
        std::vector<Json> frames;
        for (auto const& frame : standin::assistant::chat_turn(request, "chat_ask-1", library, 3)) {
            frames.push_back(Json::parse(frame));
        }
        return frames;
    }

    // Returns a reference into `frames`, so the result may be used only while that vector lives:
    // within the same expression when `ask` is called inline. A missing frame throws, which fails
    // the test instead of reading past the end.
    static Json const& first(std::vector<Json> const& frames, std::string_view type)
    {
        for (auto const& frame : frames) {
            if (frame["type"] == type) {
                return frame;
            }
        }
        throw std::logic_error("no such frame");
    }

    // A missing type gives `frames.size()`, so comparing with the size tests for absence, and a
    // position is meaningful only when it is below the size.
    static std::size_t index_of(std::vector<Json> const& frames, std::string_view type)
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i]["type"] == type) {
                return i;
            }
        }
        return frames.size();
    }

    static std::string text(std::vector<Json> const& frames) { return first(frames, "assistant_message_completed")["text"]; }

    standin::Library library = standin::seeded_library();
};

TEST_F(AskRules, TheChatRulesReadTheQuotedPassage)
{
    struct Case {
        std::string question;
        std::string answer;
    };
    Case const cases[] = {
        {"How many words? Count them", "**The passage has 25 words.**\n\n- 2 paragraphs\n- 3 sentences"},
        {"Which is the longest sentence?",
         "The longest sentence on the passage has 11 words:\n\n> Ilse Marrow was eleven the first time she saw the sea."},
        {"What is this?", "The passage has 25 words. It opens: \"Ilse Marrow was eleven the first time she saw the sea.\""},
        {"Summarise", "The passage, one line per paragraph:\n\n- Ilse Marrow was eleven the first time she saw the sea.\n"
                      "- The harbour of Vell smelled of tar and herring."},
    };
    for (auto const& c : cases) {
        auto const frames = ask(c.question);
        EXPECT_EQ(text(frames), c.answer) << c.question;
        // Equal to the size means that no tool call was started.
        EXPECT_EQ(index_of(frames, "tool_call_started"), frames.size()) << "no page is read for an Ask: " << c.question;
    }
    EXPECT_EQ(text(ask("Count", "One. Two words.")), "**The passage has 3 words.**\n\n- 1 paragraph\n- 2 sentences")
        << "the counts follow the passage sent, not the page";
    // One word, one paragraph and one sentence take the singular in each answer.
    EXPECT_EQ(text(ask("Count", "Tides.")), "**The passage has 1 word.**\n\n- 1 paragraph\n- 1 sentence");
    EXPECT_EQ(text(ask("Which is the longest sentence?", "Tides.")), "The longest sentence on the passage has 1 word:\n\n> Tides.");
    EXPECT_EQ(text(ask("What is this?", "Tides.")), "The passage has 1 word. It opens: \"Tides.\"");
    // The default array lets this pass both when the metadata has no `proposals` and when the list
    // is empty.
    EXPECT_TRUE(first(ask("Tighten this"), "assistant_message_completed")["metadata"].value("proposals", Json::array()).empty())
        << "a passage has no place in a page to propose a change at";
}

TEST_F(AskRules, LookUpSearchesBeforeAnyText)
{
    auto const frames = ask("Look up what a herring is");
    std::size_t const started = index_of(frames, "tool_call_started");
    // Without this the next check could compare two missing frames or mislead about the order.
    ASSERT_LT(started, frames.size());
    EXPECT_LT(started, index_of(frames, "assistant_delta"));
    EXPECT_EQ(first(frames, "tool_call_completed")["tool_name"], "web_search");
}

TEST_F(AskRules, LinksAreOneOnTheWebAndOneToALocalFile)
{
    std::string const answer = text(ask("Give me a link about this"));
    EXPECT_NE(answer.find("(https://search.example.org/?q=ilse+marrow+was)"), std::string::npos) << answer;
    EXPECT_NE(answer.find("(file:///home/writer/notes.txt)"), std::string::npos) << answer;
    // The closing bracket in the search string shows that the query ends after the two words the
    // passage has, with its full stop dropped.
    EXPECT_NE(text(ask("Give me a link", "Tides turn.")).find("?q=tides+turn)"), std::string::npos) << "the link follows the passage";
}

TEST_F(AskRules, ResearchCarriesATrailTheClientCutsToItsPublicSource)
{
    auto const frames = ask("Research the harbour");
    Json const& meta = first(frames, "assistant_message_completed")["metadata"];
    ASSERT_TRUE(meta.contains("web_research"));
    // All three sources leave the service; the filtering is the client reader's work, so the raw
    // metadata must still hold the ones it drops.
    EXPECT_EQ(meta["web_research"]["sources"].size(), 3u);
    std::string const sent = meta.dump();
    EXPECT_NE(sent.find("10.0.0.8"), std::string::npos);
    EXPECT_NE(sent.find("token="), std::string::npos);

    auto const document = util::json::parse(sent).value();
    // Reads the same metadata with the client's own reader, so the test covers both ends of the
    // format.
    auto const read = api::chat_meta::MessageMeta::read(document.root());
    ASSERT_TRUE(read && read->web_research);
    ASSERT_EQ(read->web_research->sources.size(), 1u) << "the private and the signed source are dropped";
    EXPECT_EQ(read->web_research->sources[0].url.text(), "https://search.example.org/?q=ilse+marrow+was");
    ASSERT_EQ(read->web_research->activity.size(), 1u);
    EXPECT_EQ(read->web_research->activity[0].queries, std::vector<std::string>{"ilse marrow was"});
    EXPECT_FALSE(meta.contains("proposals"));
}

TEST_F(AskRules, AnAskWithoutAQuoteIsAnsweredFromThePage)
{
    Json request{{"type", "chat_request"}, {"operation_id", "chat_ask-2"}, {"message", "Count"}, {"project_id", "project-salt-road"},
                 {"page_number", 1}, {"intent", "ask"}};
    auto const frames = standin::assistant::chat_turn(request, "chat_ask-2", library, 0);
    // The completed message stands just before the closing `run_completed` frame, hence the second
    // from the end.
    std::string const answer = Json::parse(frames[frames.size() - 2])["text"];
    EXPECT_TRUE(answer.starts_with("Page 1 has ")) << answer;
}

}  // namespace
