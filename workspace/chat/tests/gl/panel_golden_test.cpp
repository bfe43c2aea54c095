// The chat panel beside the page as the writer sees it, light and dark: an empty chat with its
// prompts, an answer streaming, a transcript (the writer's bubble, an answer with its actions,
// review issues, reader reactions and a persona's answer), and the problem line.

#include <gtest/gtest.h>

#include "util/json.h"
#include "workspace/chat/tests/gl/panel_golden.h"

namespace workspace::chat {
namespace {

using Window = vorn::Window;
using Cx = vorn::Context<ChatPanel>;

Message writer(std::string text) { return Message{.text = std::move(text), .from_writer = true}; }

// The JSON has to parse and to hold lens data, as both results are unwrapped here. The parsed
// document stays in a local while read works from its root.
api::lens::LensMeta lens(std::string const& json)
{
    auto const document = util::json::parse(json).value();
    return *api::lens::LensMeta::read(document.root()).value();
}

// The refused offline requests can leave a problem on the panel by the time setup runs; clearing
// it keeps the problem line out of the picture.
void quiet(ChatPanel& panel) { ChatPanelTestView::of(panel).problem.reset(); }

class PanelGoldenTest : public testing::PanelGolden {};

TEST_F(PanelGoldenTest, AnEmptyChatOffersItsPrompts)
{
    auto setup = [](ChatPanel& p, Window&, Cx&) { quiet(p); };
    // Each draw builds a fresh panel, so the same setup runs once for light and once for dark.
    expect_golden("chat_empty_light", draw(false, 420, 640, setup), 6);
    expect_golden("chat_empty_dark", draw(true, 420, 640, setup), 6);
}

TEST_F(PanelGoldenTest, AnAnswerStreams)
{
    auto setup = [](ChatPanel& p, Window&, Cx& cx) {
        quiet(p);
        ChatPanelTestView::of(p).messages = {writer("How does the harbour scene read?")};
        // The turn needs a task, and this one returns at once: no text arrives, so the answer
        // stays as written below.
        auto task = cx.spawn([](vorn::WeakEntity<ChatPanel>, vorn::AsyncApp) -> vorn::Task<void> { co_return; });
        ChatPanelTestView::of(p).answering.emplace(turn::answering::Answering{turn::answering::PlainTurn{}, {}, {}, {}, std::nullopt, {}, {}, std::move(task),
                                                       cx->background_executor().now(), {}});
        // Cut off in mid-sentence, as a partial answer is.
        ChatPanelTestView::of(p).answering->text = "The harbour scene opens on the smell of tar and herring, and the boats";
        // Set by hand so that the reasoning time does not depend on how long the drawing takes.
        ChatPanelTestView::of(p).answering->reasoning.elapsed = std::chrono::seconds(4);
        // Called last, once answering is in place for it to follow.
        p.follow_turn(cx);
    };
    expect_golden("chat_streaming_light", draw(false, 420, 520, setup), 6);
    expect_golden("chat_streaming_dark", draw(true, 420, 520, setup), 6);
}

TEST_F(PanelGoldenTest, ATranscript)
{
    auto setup = [](ChatPanel& p, Window&, Cx&) {
        quiet(p);
        Message answer{.text = "The page keeps its **smell of tar** from the first line; the boats rocking is the quieter image."};
        Message review{.text = ""};
        // With an empty text, the issues are all this message has to show.
        review.outcome = Outcome{Outcome::Issues{{api::chat_meta::FeedbackIssue{"Pacing", "The boats rocked.", "Two short sentences stall the close."}}}};
        Message reactions{.text = "A first reader follows the lantern maker closely."};
        // The adjacent literals join into one document; it carries a persona as well as reader
        // reactions, where the next lens has a persona alone.
        reactions.lens = lens(R"({"persona":"critic","reader_reactions":{"audience":{"label":"A first reader"},"opening_read":"Drawn in at once.",)"
                              R"("overview":"The night and the harbour carry the page.","remembered":[{"text":"The lantern maker worked late"}],)"
                              R"("questions":[{"category":"Motive","question":"Why does he work so late?"}]}})");
        Message persona{.text = "The close is too tidy: let the harbour stay awake."};
        persona.lens = lens(R"({"persona":"poet"})");
        ChatPanelTestView::of(p).messages = {writer("How does the harbour scene read?"), answer, writer("Review the last paragraph."), review, reactions, persona};
    };
    expect_golden("chat_transcript_light", draw(false, 440, 1100, setup), 6);
    expect_golden("chat_transcript_dark", draw(true, 440, 1100, setup), 6);
}

TEST_F(PanelGoldenTest, TheProblemLine)
{
    auto setup = [](ChatPanel& p, Window&, Cx&) {
        ChatPanelTestView::of(p).messages = {writer("How many words are on this page?")};
        // quiet is not called here: this assignment replaces whatever problem the offline requests
        // left.
        ChatPanelTestView::of(p).problem = util::SharedString::from_static("The answer was interrupted. Try again.");
    };
    expect_golden("chat_problem_light", draw(false, 420, 360, setup), 6);
    expect_golden("chat_problem_dark", draw(true, 420, 360, setup), 6);
}

}  // namespace
}  // namespace workspace::chat
