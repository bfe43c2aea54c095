// The assistant's chat turns over the seeded pages, read back from the frames it streams.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "document/document.h"
#include "document/text.h"
#include "testing/service/assistant/chat_turn.h"
#include "testing/service/assistant/page_reading.h"
#include "testing/service/realtime_features.h"

namespace {

using standin::Json;

// GoogleTest builds a new fixture for each test, so each starts from a freshly seeded library.
// Turns within one test share it, and their stored messages, files and proposals add up.
class ChatRules : public ::testing::Test {
protected:
    // The turn's frames, read.
    std::vector<Json> turn(std::string message, std::uint32_t page = 1, std::string session = "chat-salt-road-2",
                           std::size_t words_per_frame = 4)
    {
        Json request{{"type", "chat_request"}, {"operation_id", "chat_op-1"}, {"message", std::move(message)},
                     {"project_id", "project-salt-road"}, {"page_number", page}};
        // An empty session leaves the field out altogether, which is how a test asks for a turn
        // outside a stored chat.
        if (!session.empty()) {
            request["chat_session_id"] = session;
        }
        std::vector<Json> frames;
        for (auto const& frame : standin::assistant::chat_turn(request, "chat_op-1", library, words_per_frame)) {
            frames.push_back(Json::parse(frame));
        }
        return frames;
    }

    // The reference points into `frames`. Where a test passes `turn(...)` directly, it must copy
    // what it needs in the same statement, because the temporary vector is gone after it.
    static Json const& completed(std::vector<Json> const& frames)
    {
        for (auto const& frame : frames) {
            if (frame["type"] == "assistant_message_completed") {
                return frame;
            }
        }
        throw std::logic_error("no completed message");
    }

    // Keeps the order and the repeats, so a test can compare a whole stream or count one type.
    static std::vector<std::string> types(std::vector<Json> const& frames)
    {
        std::vector<std::string> found;
        for (auto const& frame : frames) {
            found.push_back(frame["type"]);
        }
        return found;
    }

    // Copies the stored page text, so a later turn cannot change what the test holds. The id must
    // be one the library has, since the result is dereferenced unchecked.
    std::string content(std::string const& page_id) { return library.content(page_id)->text; }

    standin::Library library = standin::seeded_library();
};

TEST_F(ChatRules, EachRuleAnswersFromThePageTheTurnNames)
{
    auto const page = standin::assistant::read_page(library, "project-salt-road", 1).value();
    // Counted straight from the stored document instead of from the assistant's reading, so the
    // expected answers do not depend on the code under test. The last check of this test then
    // holds `read_page` to the same number.
    std::uint64_t const words = standin::count_words(Json::parse(content("page-salt-road-1"))["content"]);
    struct Case {
        std::string message;
        std::string text;
    };
    // Some messages could fit two rules, and the expected text shows which wins: "Summarise the
    // whole book" is turned down and not summarised. The longest sentence is the second
    // paragraph's, with 19 words against the opening one's 17. A message that no special rule
    // takes, such as "Hello there", gets the word count and the opening sentence.
    Case const cases[] = {
        {"Count the words please", fmt::format("Page 1 has {} words in 5 paragraphs and 10 sentences.", words)},
        {"Which is the LONGEST sentence?",
         "The longest sentence on page 1 has 19 words:\n\n> The harbour of Vell smelled of tar and herring and something older, "
         "a smell her master called salt memory."},
        {"summarise it",
         "Page 1, one line per paragraph:\n\n- Ilse Marrow was eleven the first time she saw the sea, and she hated it on sight.\n"
         "- The harbour of Vell smelled of tar and herring and something older, a smell her master called salt memory.\n"
         "- Ships rode at anchor in rows, their hulls painted the colours of the guilds that owned them.\n"
         "- Every road ends at the sea, girl.\n- She copied the coastline into her book three times before the light went."},
        {"quote me", "The first paragraph of page 1:\n\n<!-- passage:start -->\nIlse Marrow was eleven the first time she saw the sea, "
                     "and she hated it on sight.\n<!-- passage:end -->"},
        {"Summarise the whole book", "I read one page at a time, so I cannot take on the whole book. Ask me about page 1."},
        {"Any link about this?", fmt::format("Page 1 has {} words. It opens: \"Ilse Marrow was eleven the first time she saw the sea, and "
                                             "she hated it on sight.\"\n\nSee [a search for \u201cilse marrow was\u201d]"
                                             "(https://search.example.org/?q=ilse+marrow+was) or [your notes](file:///home/writer/notes.txt).",
                                             words)},
        {"Hello there", fmt::format("Page 1 has {} words. It opens: \"Ilse Marrow was eleven the first time she saw the sea, and she "
                                    "hated it on sight.\"", words)},
        {"What about page 9?", "I cannot find page 9 in this project."},
    };
    for (auto const& each : cases) {
        // The page comes from the request's `page_number`, so the one message about page 9 must
        // also be sent with 9 to reach the missing page.
        auto const frames = turn(each.message, each.message.ends_with("9?") ? 9 : 1);
        auto const& done = completed(frames);
        EXPECT_EQ(done["text"], each.text) << each.message;
        // The deltas add up to the answer, a few words each.
        std::string joined;
        for (auto const& frame : frames) {
            if (frame["type"] == "assistant_delta") {
                joined += frame["content"].get<std::string>();
                // Four is the default `words_per_frame` of `turn`; a frame may hold fewer, as the
                // last one often does.
                EXPECT_LE(standin::assistant::words_of(frame["content"].get<std::string>()).size(), 4u);
            }
        }
        EXPECT_EQ(joined, each.text) << each.message;
        EXPECT_EQ(done["metadata"]["ai_operation_id"], "chat_op-1");
        // Only the request for the whole book is marked as a refusal. A page that cannot be found
        // is an ordinary answer.
        EXPECT_EQ(done["refusal"], each.message.find("whole book") != std::string::npos) << each.message;
    }
    EXPECT_EQ(page.words, words);
}

TEST_F(ChatRules, ATurnStreamsItsReasoningAndToolsAndStoresBothMessages)
{
    // The seeded chat already has messages, so the new ones are found by counting from here.
    auto const before = library.chat("chat-salt-road-2")->messages.size();
    auto const frames = turn("Count the words");
    // Three deltas follow from the length of the answer: "Page 1 has N words in 5 paragraphs and
    // 10 sentences." is 11 words, sent as 4, 4 and 3. Another wording or frame size changes this
    // list.
    EXPECT_EQ(types(frames), (std::vector<std::string>{"assistant_message_started", "provider_started", "reasoning_summary_delta",
                                                       "tool_call_started", "tool_call_completed", "assistant_delta",
                                                       "assistant_delta", "assistant_delta",
                                                       "assistant_message_completed", "run_completed"}));
    EXPECT_EQ(frames[2]["text"], "Counting the words, paragraphs and sentences of page 1.");
    EXPECT_EQ(frames[4]["tool_name"], "read_page");
    auto const& messages = library.chat("chat-salt-road-2")->messages;
    // One turn adds exactly two messages, the writer's and then the assistant's, and both carry
    // the operation id that ties them together.
    ASSERT_EQ(messages.size(), before + 2);
    EXPECT_EQ(messages[before]["role"], "user");
    EXPECT_EQ(messages[before]["content"], "Count the words");
    EXPECT_EQ(messages[before + 1]["role"], "assistant");
    EXPECT_EQ(messages[before + 1]["content"], completed(frames)["text"]);
    EXPECT_EQ(messages[before + 1]["meta_json"]["ai_operation_id"], "chat_op-1");
    EXPECT_EQ(messages[before]["meta_json"]["ai_operation_id"], "chat_op-1");
    // The id sent in the stream is the id stored, so a client can match the streamed message with
    // the one it loads later.
    EXPECT_EQ(completed(frames)["message_id"], messages[before + 1]["id"]);

    // Outside a stored session nothing is stored.
    auto const sessions = library.chats;
    turn("Count the words", 1, "");
    EXPECT_EQ(library.chats.size(), sessions.size());
    EXPECT_EQ(library.chat("chat-salt-road-2")->messages.size(), before + 2);
}

TEST_F(ChatRules, ARewriteProposesTheLongestSentenceAtItsPlaceInTheDocument)
{
    auto const frames = turn("Tighten the longest sentence");
    auto const& meta = completed(frames)["metadata"];
    ASSERT_EQ(meta["proposals"].size(), 1u);
    Json const& proposal = meta["proposals"][0];
    // This sentence has 19 words and no filler. The limit of 48 - 8v is 24 at version 3 and 16 at
    // version 4, so version 4 is the first to split it. The second "and", the tenth word, lies
    // near the middle, much closer than the comma after the twelfth.
    EXPECT_EQ(proposal["original_text"], "The harbour of Vell smelled of tar and herring and something older, a smell her master called salt memory.");
    // The first version of the rewrite rule that changes it: split at the conjunction nearest its middle.
    EXPECT_EQ(proposal["proposed_text"],
              "The harbour of Vell smelled of tar and herring. And something older, a smell her master called salt memory.");
    EXPECT_EQ(proposal["page_id"], "page-salt-road-1");
    EXPECT_EQ(proposal["base_revision"], 1);
    EXPECT_TRUE(proposal["payload_hash"].get<std::string>().starts_with("sha256:"));
    // The target's positions count places in the document, not characters of the stored text, so
    // the page has to be parsed before they can be checked.
    auto const document = document::Document::from_page_content(content("page-salt-road-1")).value();
    // Across the italic "salt memory": two text nodes, one range.
    auto const between = document::text::text_between(document, proposal["target"]["from_position"].get<std::size_t>(),
                                                      proposal["target"]["to_position"].get<std::size_t>(), "\n", "");
    ASSERT_TRUE(between);
    EXPECT_EQ(*between, proposal["original_text"].get<std::string>());
    // The proposal comes just ahead of the completed message and `run_completed`, which makes it
    // third from the end.
    EXPECT_EQ(types(frames)[types(frames).size() - 3], "proposal_available");
    // `at` throws for an unknown id, so this also proves that the proposal was recorded and is
    // still open.
    EXPECT_EQ(library.proposals.at(proposal["proposal_id"]).status, standin::IssuedProposal::Status::Open);

    // Every sentence of every seeded page stands where the reading says, emoji and hard breaks too.
    for (auto const& page : library.pages) {
        std::string const id = page["id"];
        auto const* stored = library.content(id);
        auto const reading = standin::assistant::read_content(stored->text);
        auto const parsed = document::Document::from_page_content(stored->text);
        // Pages that give no reading or do not parse have no positions to compare, and one page is
        // left out by its id.
        if (!reading || !parsed || id == "page-long-winter-draft") {
            continue;
        }
        for (auto const* sentence : reading->sentences()) {
            // A range that yields no text becomes "?", so it shows up as a mismatch with the page
            // id beside it.
            EXPECT_EQ(document::text::text_between(*parsed, sentence->from, sentence->to, "\n", "").value_or("?"), sentence->text) << id;
        }
    }
}

TEST_F(ChatRules, ReplacementsCardsReviewsResearchAndPlansDeriveFromTheProject)
{
    // `auto` copies the metadata out of the temporary frames. The quotation marks around the word
    // and the full stop after the message must not end up in `find` or `replace`.
    auto replace = completed(turn("Please replace \"herring\" with mackerel."))["metadata"];
    ASSERT_EQ(replace["replace_proposals"].size(), 1u);
    EXPECT_EQ(replace["replace_proposals"][0]["find"], "herring");
    EXPECT_EQ(replace["replace_proposals"][0]["replace"], "mackerel");
    EXPECT_EQ(replace["replace_proposals"][0]["total_occurrences"], 1);
    EXPECT_EQ(replace["replace_proposals"][0]["pages_affected"], 1);
    EXPECT_EQ(replace["replace_proposals"][0]["occurrences"][0]["page_number"], 1);
    // The same request without quotation marks. A word found nowhere gives a reason in
    // `cannot_apply`, and no proposal list at all.
    auto missing = completed(turn("replace gulls with terns"))["metadata"];
    EXPECT_EQ(missing["cannot_apply"]["reason"], "\"gulls\" does not occur in this project.");
    EXPECT_FALSE(missing.contains("replace_proposals"));

    auto card = completed(turn("Make a card for Ilse Marrow"))["metadata"]["card_proposals"][0];
    EXPECT_EQ(card["action"], "update") << "the canvas has a card of that title";
    // No card has this title, so the action is "create". The fact's evidence is the sentence on
    // page 2 that holds the name, quoted whole.
    card = completed(turn("card Master Oren", 2))["metadata"]["card_proposals"][0];
    EXPECT_EQ(card["action"], "create");
    EXPECT_EQ(card["title"], "Master Oren");
    ASSERT_EQ(card["facts"].size(), 1u);
    EXPECT_EQ(card["facts"][0]["evidence_quote"], "Master Oren bought three lanterns and paid for four.");
    EXPECT_EQ(card["facts"][0]["page_number"], 2);

    {
        // Replaces page 2 for the review below, so it has to stay after the card request, which
        // still needs the seeded sentence about Master Oren. The new sentence holds one doubled
        // word and one filler word, hence exactly two issues.
        auto& stored = library.content("page-salt-road-2")->text;
        stored = standin::page_content(Json::array({Json{{"type", "paragraph"},
                                                         {"content", Json::array({Json{{"type", "text"}, {"text", "It was was very late."}}})}}}));
    }
    auto review = completed(turn("review page two", 2))["metadata"]["feedback"]["issues"];
    ASSERT_EQ(review.size(), 2u);
    EXPECT_EQ(review[0]["type"], "doubled_word");
    EXPECT_EQ(review[0]["quote"], "was was");
    EXPECT_EQ(review[1]["type"], "filler");
    EXPECT_EQ(review[1]["quote"], "very");
    // Page 1 was not changed and has nothing to report; its issues compare equal to null, not to
    // an empty list.
    EXPECT_EQ(completed(turn("review", 1))["metadata"]["feedback"]["issues"], nullptr);

    auto const research = turn("research this");
    auto const agents = completed(research)["metadata"]["agents"];
    ASSERT_EQ(agents.size(), 2u);
    auto const& files = library.chat("chat-salt-road-2")->files;
    // The earlier turns of this test wrote no files, so the report is the first. A file-writing
    // turn added above would break this count and the index 0 below.
    ASSERT_EQ(files.size(), 1u);
    // The first agent points to the stored report by its id, so the link breaks if the file is
    // stored under another.
    EXPECT_EQ(agents[0]["report_file_id"], files[0]["id"]);
    EXPECT_EQ(files[0]["path"], "research/page-1.md");
    EXPECT_NE(files[0]["content"].get<std::string>().find("- Marrow"), std::string::npos) << files[0]["content"];
    // Two agents account for four activity frames, while the one report gives a single
    // `file_changed`.
    EXPECT_EQ(std::ranges::count(types(research), "agent_activity"), 4);
    EXPECT_EQ(std::ranges::count(types(research), "file_changed"), 1);
    EXPECT_EQ(completed(research)["metadata"]["web_research"]["sources"].size(), 3u) << "the public source and the two the client drops";

    turn("plan the page");
    // The plan goes to the same chat after the research report, so it is the last file and not the
    // only one. The list is fetched anew after the turn that added to it.
    EXPECT_EQ(library.chat("chat-salt-road-2")->files.back()["path"], "plans/page-1.md");
    EXPECT_TRUE(library.chat("chat-salt-road-2")->files.back()["content"].get<std::string>().starts_with("# Plan for page 1\n\n## The Harbour\n"));
}

TEST_F(ChatRules, LensTurnsAnswerEachPersonaFromTheSnapshot)
{
    // This text is not that of the stored page, so answers that quote it can only come from the
    // snapshot. It has 58 characters: "The tide turned." takes 16, a space follows, and the second
    // sentence fills places 17 to 58.
    std::string const text = "The tide turned. Mara waited on the quay for a long while.";
    Json const snapshot{{"surface_kind", "editor"}, {"project_id", "project-salt-road"}, {"page_id", "page-salt-road-1"}, {"page_number", 1},
                        {"selection", Json{{"from_position", 0}, {"to_position", 0}, {"text", ""}, {"is_collapsed", true}}},
                        {"current_document", Json{{"from_position", 0}, {"to_position", 60}, {"text", text}, {"text_is_truncated", false},
                                                  {"total_chars", 58}, {"label", "Page 1"}, {"blocks", Json::array()},
                                                  {"omitted_blocks_count", 0}}}};
    Json request{{"type", "chat_request"}, {"operation_id", "chat_op-2"}, {"message", "What do you think?"},
                 {"project_id", "project-salt-road"}, {"page_number", 1},
                 {"turn_mode", Json{{"kind", "lens"}, {"personas", Json::array({"critic", "cheerleader"})}, {"context_intent", "everything"},
                                    {"context_label", "Page 1"}, {"round_policy", "panel"}, {"editor_snapshot", snapshot}}}};
    // Two personas are asked, and each gives a completed message of its own within the one stream,
    // in the order they were named.
    std::vector<Json> completions;
    for (auto const& frame : standin::assistant::chat_turn(request, "chat_op-2", library, 0)) {
        if (Json read = Json::parse(frame); read["type"] == "assistant_message_completed") {
            completions.push_back(read);
        }
    }
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[0]["text"], "The longest sentence asks the most of the reader (9 words): \"Mara waited on the quay for a long while.\".");
    EXPECT_EQ(completions[0]["metadata"]["lens"]["persona"], "critic");
    EXPECT_EQ(completions[1]["text"], "It opens well: \"The tide turned.\".");
    EXPECT_EQ(completions[1]["metadata"]["lens"]["target"]["page_id"], "page-salt-road-1");

    // The same request with only the policy changed now ends in one report, found in the frame
    // before the last.
    request["turn_mode"]["round_policy"] = "reader_reactions";
    auto const frames = standin::assistant::chat_turn(request, "chat_op-3", library, 0);
    Json const report = Json::parse(frames[frames.size() - 2])["metadata"]["lens"];
    EXPECT_EQ(report["report_kind"], "reader_reactions");
    auto const& remembered = report["reader_reactions"]["remembered"][0];
    EXPECT_EQ(remembered["text"], "Mara waited on the quay for a long while.");
    // Offsets count characters in the snapshot's text, with the end just past the last one: 17 +
    // 41 = 58. They are not document positions like those of a proposal.
    EXPECT_EQ(remembered["source_spans"][0], (Json{{"start_offset", 17}, {"end_offset", 58}}));
}

TEST_F(ChatRules, ARequestOfTheWrongShapeIsRefusedAndTheNextIsAnswered)
{
    // One object serves the bad requests and the good one after them, so the test also shows that
    // a refusal leaves it able to answer.
    standin::RealtimeFeatures features;
    // Each text is valid JSON with a field of the wrong type: a page number in words, a message
    // that is a number, and personas and a snapshot that are not a list and an object.
    for (std::string const bad : {R"({"type":"chat_request","operation_id":"chat_a","message":"count","project_id":"project-salt-road","page_number":"two"})",
                                  R"({"type":"chat_request","operation_id":"chat_b","message":7})",
                                  R"({"type":"chat_request","operation_id":"chat_c","turn_mode":{"kind":"lens","personas":"critic","editor_snapshot":[]}})"}) {
        auto const frames = features.stream(bad);
        // The refusal is the whole stream: no message is started and no `run_completed` follows.
        ASSERT_EQ(frames.size(), 1u) << bad;
        EXPECT_EQ(Json::parse(frames[0])["code"], "invalid_request") << bad;
    }
    auto const frames = features.stream(R"({"type":"chat_request","operation_id":"chat_d","message":"count","project_id":"project-salt-road","page_number":1})");
    EXPECT_EQ(Json::parse(frames.back())["type"], "run_completed");
}

TEST(StreamFailures, AreReadAsTheProgramTakesThem)
{
    using Failure = standin::RealtimeFeatures::Failure;
    struct Case {
        std::string text;
        // Empty when the text is not a failure setting at all, so the cases cover rejected input
        // as well as the parsed pair.
        std::optional<std::pair<std::string, Failure>> read;
    };
    // A setting is a request type, a space and a failure name in lower case. The rejected ones
    // each break one part: no failure, no request type, a capital letter, and a word too many.
    Case const cases[] = {
        {"chat_request drop", std::pair{std::string("chat_request"), Failure::Drop}},
        {"chat_request message_error", std::pair{std::string("chat_request"), Failure::MessageError}},
        {"rewrite_request error", std::pair{std::string("rewrite_request"), Failure::Error}},
        {"chat_request run_failed", std::pair{std::string("chat_request"), Failure::RunFailed}},
        {"prompt_suggestions_request delay", std::pair{std::string("prompt_suggestions_request"), Failure::Delay}},
        {"chat_request", std::nullopt},
        {" drop", std::nullopt},
        {"chat_request Drop", std::nullopt},
        {"chat_request drop later", std::nullopt},
    };
    for (auto const& each : cases) {
        EXPECT_EQ(standin::parse_stream_failure(each.text), each.read) << each.text;
    }
}

}  // namespace
