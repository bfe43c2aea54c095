/*
 * Sends canvas requests through `chat_turn` and checks which of three outcomes the context and
 * message lead to: an update of the target card, a new card, or a plain answer. The `turn` helper
 * wraps a message and a canvas context into a request and parses the frames, and `of_type` filters
 * them by type. Three sample cards serve as target or references, and the expected titles and
 * bodies are derived from their text. The first two outcomes are read from the proposal frame, the
 * third from the streamed text and the completed message.
 */
#include <gtest/gtest.h>

#include "testing/service/assistant/chat_turn.h"
#include "testing/service/realtime_features.h"

// The assistant's answers to the canvas composer, read back from the frames it streams for a
// request that carries the canvas as its context.
namespace {

using standin::Json;

// Bodies are HTML, as the samples show, while the proposals are expected in plain text.
Json card(std::string id, std::string kind, std::string title, std::string body)
{
    return Json{{"card_id", std::move(id)}, {"card_kind", std::move(kind)}, {"title", std::move(title)}, {"body", std::move(body)}};
}

// The entity and the word "very" are there for the rewrite test: the first must come out as "&"
// and the second must go. The second sentence also shows that a new card borrows only the first.
Json const ilse = card("card-ilse", "character", "Ilse Marrow", "<p>Apprentice cartographer, eleven &amp; stubborn. She is very quiet.</p>");
Json const vell = card("card-vell", "location", "Harbour of Vell", "<p>Tar, herring and salt memory.</p>");
Json const compact = card("card-compact", "lore", "The Salt Compact", "<p>No guild may sell salt north of the pass.</p>");

class CanvasRules : public ::testing::Test {
protected:
    // The context goes in as given, so a test can pass null for a canvas without any. Turns within
    // one test share the library, and with it the proposals it has recorded.
    std::vector<Json> turn(std::string message, Json context)
    {
        Json request{{"type", "chat_request"}, {"operation_id", "chat_op-1"}, {"message", std::move(message)},
                     {"project_id", "project-salt-road"}, {"page_number", 1}, {"history", Json::array()},
                     {"intent", "canvas_execute"}, {"canvas_context", std::move(context)}};
        std::vector<Json> frames;
        for (auto const& frame : standin::assistant::chat_turn(request, "chat_op-1", library, 3)) {
            frames.push_back(Json::parse(frame));
        }
        return frames;
    }

    // Returns copies, so the result can outlive a `turn` called inside the argument.
    static std::vector<Json> of_type(std::vector<Json> const& frames, std::string_view type)
    {
        std::vector<Json> found;
        for (auto const& frame : frames) {
            if (frame["type"] == type) {
                found.push_back(frame);
            }
        }
        return found;
    }

    standin::Library library = standin::seeded_library();
};

TEST_F(CanvasRules, ATargetCardIsRewrittenInPlaceAndLinkedToTheFirstTwoReferences)
{
    // Three references are sent and the expected links name two, so the third, "Map", must not
    // appear.
    auto const frames = turn("Deepen this character card in place.",
                             Json{{"target", ilse}, {"references", Json::array({vell, compact, card("c4", "item", "Map", "<p>Old.</p>")})}});
    auto const proposals = of_type(frames, "card_proposal_available");
    ASSERT_EQ(proposals.size(), 1u);
    Json const& proposal = proposals[0]["proposal"];
    EXPECT_EQ(proposal["action"], "update");
    EXPECT_EQ(proposal["card_id"], "card-ilse");
    EXPECT_EQ(proposal["card_kind"], "character");
    EXPECT_EQ(proposal["title"], "Ilse Marrow");
    // The body as plain text, its filler word gone, then the links.
    EXPECT_EQ(proposal["body"], "Apprentice cartographer, eleven & stubborn. She is quiet.\n\nLinked to Harbour of Vell and The Salt Compact.");
    EXPECT_EQ(proposal["requires_confirmation"], true);
    // The proposal is also recorded in the library under the id sent to the client.
    EXPECT_TRUE(library.proposals.contains(proposal["proposal_id"].get<std::string>()));
    // A short reply streams before the proposal, and the run succeeds.
    EXPECT_FALSE(of_type(frames, "assistant_delta").empty());
    EXPECT_EQ(of_type(frames, "run_completed").at(0)["success"], true);

    // With an empty body the title becomes the text, closed with a full stop, and without
    // references no "Linked to" line follows.
    auto const alone = of_type(turn("Tighten it", Json{{"target", card("c9", "plot", "Untitled", "")}, {"references", Json::array()}}),
                               "card_proposal_available");
    EXPECT_EQ(alone.at(0)["proposal"]["body"], "Untitled.") << "a blank card alone still gets a usable body";
}

TEST_F(CanvasRules, ACreateRequestMakesACardOfTheFirstKindItNames)
{
    struct Case {
        std::string message;
        Json references;
        std::string kind;
        std::string title;
        std::string body;
    };
    // The title names the kind and the first reference, and the body joins the first sentence of
    // each reference. "Note" is the label of the stored kind "lore"; it wins over "faction"
    // because it comes first in the message. Without references both fall back to fixed wording.
    std::vector<Case> const cases{
        {"Create exactly one new location card derived from the selected canvas context.", Json::array({ilse, vell}), "location",
         "New Location: Ilse Marrow", "Apprentice cartographer, eleven & stubborn. Tar, herring and salt memory."},
        {"Please CREATE a note, or a faction", Json::array({compact}), "lore", "New Note: The Salt Compact",
         "No guild may sell salt north of the pass."},
        {"create one plot beat", Json::array(), "plot", "New Plot", "A new plot for this canvas."},
    };
    for (auto const& c : cases) {
        auto const proposals = of_type(turn(c.message, Json{{"references", c.references}}), "card_proposal_available");
        ASSERT_EQ(proposals.size(), 1u) << c.message;
        Json const& proposal = proposals[0]["proposal"];
        EXPECT_EQ(proposal["action"], "create") << c.message;
        // A card still to be made has no id yet.
        EXPECT_TRUE(proposal["card_id"].is_null()) << c.message;
        EXPECT_EQ(proposal["card_kind"], c.kind) << c.message;
        EXPECT_EQ(proposal["title"], c.title) << c.message;
        EXPECT_EQ(proposal["body"], c.body) << c.message;
    }
}

TEST_F(CanvasRules, AnythingElseIsAnsweredFromTheCardsInTheContext)
{
    struct Case {
        std::string message;
        Json context;
        std::string answer;
    };
    // The first case passes the location before the character but expects the character first, so
    // the list does not follow the order of the references. One card takes the singular, and a
    // null context is answered like an empty canvas.
    std::vector<Case> const cases{
        {"What is on this canvas?", Json{{"references", Json::array({vell, ilse, compact})}},
         "**3 cards** in view:\n\n- Character: Ilse Marrow\n- Location: Harbour of Vell\n- Note: The Salt Compact\n\n"
         "The fullest card is *Ilse Marrow*."},
        // Creating needs a kind to make.
        {"Create something", Json{{"references", Json::array({vell})}},
         "**1 card** in view:\n\n- Location: Harbour of Vell\n\nThe fullest card is *Harbour of Vell*."},
        {"Anything?", nullptr, "There are no cards with text on this canvas yet, so there is nothing to answer from."},
    };
    for (auto const& c : cases) {
        auto const frames = turn(c.message, c.context);
        EXPECT_TRUE(of_type(frames, "card_proposal_available").empty()) << c.message;
        // Joining the pieces must give the exact answer, so the split into frames may not lose
        // spaces, line breaks or markup.
        std::string streamed;
        for (auto const& delta : of_type(frames, "assistant_delta")) {
            streamed += delta["content"].get<std::string>();
        }
        EXPECT_EQ(streamed, c.answer) << c.message;
        EXPECT_EQ(of_type(frames, "assistant_message_completed").at(0)["text"], c.answer) << c.message;
    }
}

}  // namespace
