// The chat panel in a window against the stand-in's sessions, over a channel whose task never
// starts: each test decides which events of the turn arrive. Sending with and without a session,
// the events folded into the answer and its end, the scroll following, the answer actions and
// the failures the writer sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "util/url.h"
#include "workspace/chat/tests/panel_fixture.h"

namespace workspace::chat {
namespace {

using namespace realtime::chat;
using namespace std::chrono_literals;
using panel_testing::ChatPanelTest;
using panel_testing::sessions_path;
namespace trace = reasoning::trace;

TEST_F(ChatPanelTest, AFirstMessageShowsAtOnceAndRunsOnceItsSessionExists)
{
    EXPECT_EQ(read().title(), "New chat");
    EXPECT_FALSE(ChatPanelTestView::of(read()).sessions.empty()) << "the project's sessions are listed";
    // Forgets the requests made while the panel opened, so the POSTs counted below are this
    // message's alone.
    service->clear_records();
    nlohmann::json const made{{"id", "chat-new"}, {"project_id", "project-salt-road"}, {"title", ""}, {"archived", false},
                              {"created_at", "2025-03-14T10:00:00Z"}, {"updated_at", "2025-03-14T10:00:00Z"}};
    // The 400 ms before the reply leave time to see the state in between: the message already
    // shown, the phase Preparing and no session yet. An immediate reply could arrive before those
    // checks.
    service->script("POST", std::string(sessions_path), standin::Script::respond(standin::Reply::json(200, made.dump()), 400ms));
    send("How many words are on this page?");
    ASSERT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u);
    EXPECT_TRUE(ChatPanelTestView::of(read()).messages[0].from_writer);
    EXPECT_EQ(phase(), composer::TurnPhase::Preparing);
    ASSERT_TRUE(run_until([&] { return ChatPanelTestView::of(read()).answering.has_value(); }));
    auto const created = service->requests_to("POST", std::string(sessions_path));
    ASSERT_EQ(created.size(), 1u);
    // Creating the session sends the project and nothing else; the text of the message is not part
    // of this request.
    EXPECT_EQ(nlohmann::json::parse(created[0].body), (nlohmann::json{{"project_id", "project-salt-road"}}));
    ASSERT_TRUE(ChatPanelTestView::of(read()).session);
    EXPECT_EQ(ChatPanelTestView::of(read()).session->id, "chat-new");
    EXPECT_EQ(phase(), composer::TurnPhase::Streaming);
    // The turn exists before its operation has an id, so the id needs a wait of its own.
    ASSERT_TRUE(run_until([&] { return ChatPanelTestView::of(read()).answering->operation_id.has_value(); }));
    EXPECT_TRUE(ChatPanelTestView::of(read()).answering->operation_id->starts_with("chat_"));

    // Sending while the answer streams does nothing.
    send("Another");
    EXPECT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u);
}

TEST_F(ChatPanelTest, RefusalsToSendAreSilent)
{
    // Two refusals follow, and neither leaves a trace in the transcript: first an empty text, then
    // a text sent with a chosen model that the catalog does not list.
    send("");
    EXPECT_TRUE(ChatPanelTestView::of(read()).messages.empty());
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        (void)ChatPanelTestView::of(p).composer.update(c, [](composer::Composer& box, auto&) { box.chosen_model = "gone-model"; });
        return 0;
    });
    send("Hello");
    EXPECT_TRUE(ChatPanelTestView::of(read()).messages.empty()) << "a model no longer in the catalog";
}

TEST_F(ChatPanelTest, AFailedStartShowsTheProblemAndKeepsTheMessage)
{
    service->script("POST", std::string(sessions_path), standin::Script::respond(standin::Reply::refusal(503, "unavailable", "Later.")));
    send("Hello");
    // session_task holds a value while the session is being created, so its absence says that the
    // attempt has ended, not that it went well. The checks below tell the two apart: the message
    // stays, but no turn begins.
    ASSERT_TRUE(run_until([&] { return !ChatPanelTestView::of(read()).session_task; }));
    EXPECT_EQ(ChatPanelTestView::of(read()).messages.size(), 1u);
    EXPECT_FALSE(ChatPanelTestView::of(read()).answering);
    EXPECT_TRUE(ChatPanelTestView::of(read()).problem);
    EXPECT_EQ(phase(), composer::TurnPhase::Idle);
}

TEST_F(ChatPanelTest, EventsFoldIntoTheAnswerAndItsEnd)
{
    turn_in_session();
    // This count already includes the question, so writer + 1 at the end means exactly one answer.
    std::size_t const writer = ChatPanelTestView::of(read()).messages.size();
    event(ProviderStarted{});
    EXPECT_EQ(ChatPanelTestView::of(read()).answering->reasoning.phase, "Thinking");
    // Calls of the same tool share one entry and raise its count, so three events give one entry
    // with a count of 3.
    for (int i = 0; i < 3; ++i) {
        event(ToolCallFinished{{"get_page_text", "completed", std::nullopt, false}});
    }
    ASSERT_EQ(ChatPanelTestView::of(read()).answering->reasoning.activity.size(), 1u);
    EXPECT_EQ(ChatPanelTestView::of(read()).answering->reasoning.activity[0].count, 3u);
    // Fourteen new keys after get_page_text would make 15 entries, but the list stops at 12. The
    // newest, tool_13, is still last, so room is made by dropping entries already there and not by
    // turning new ones away.
    for (int i = 0; i < 14; ++i) {
        event(ToolCallFinished{{fmt::format("tool_{}", i), "completed", std::nullopt, false}});
    }
    EXPECT_EQ(ChatPanelTestView::of(read()).answering->reasoning.activity.size(), 12u);
    EXPECT_EQ(ChatPanelTestView::of(read()).answering->reasoning.activity.back().key, "tool_13");
    // The last number of a delta is the round it belongs to. Discarding round 2 takes back its
    // text alone and leaves what round 1 wrote.
    event(AssistantDelta{"Page 1 ", std::nullopt, 1});
    event(AssistantDelta{"drop me", std::nullopt, 2});
    event(AssistantRoundDiscarded{2});
    EXPECT_EQ(ChatPanelTestView::of(read()).answering->text, "Page 1 ");
    // Agent activity counts only for the open session; this one names a different session and must
    // leave the agents empty.
    event(AgentActivity{"another-session", {}});
    EXPECT_TRUE(ChatPanelTestView::of(read()).answering->reasoning.agents.empty());
    // The completion brings the whole text, which takes the place of the "Page 1 " gathered from
    // the deltas, and the id the message keeps.
    event(AssistantMessageCompleted{std::nullopt, "message-1", "Page 1 has 80 words.", false, std::nullopt});
    finish(false);
    ASSERT_EQ(ChatPanelTestView::of(read()).messages.size(), writer + 1) << "the completion is not added twice";
    // This refers to an element of the panel's own vector, so no message may be added or removed
    // while it is in use.
    Message const& answer = ChatPanelTestView::of(read()).messages.back();
    EXPECT_EQ(answer.text, "Page 1 has 80 words.");
    EXPECT_EQ(answer.id, "message-1");
    EXPECT_TRUE(answer.result_id);
    EXPECT_TRUE(cx->update([&](vorn::App& app) { return app.read_entity(*ratings).get(*answer.result_id) != nullptr; })) << "registered for rating";
    EXPECT_FALSE(ChatPanelTestView::of(read()).answering);
    EXPECT_EQ(phase(), composer::TurnPhase::Idle);
}

TEST_F(ChatPanelTest, AStreamedAnswerKeepsTheTraceGatheredWhileItStreamed)
{
    turn_in_session();
    std::string const session = ChatPanelTestView::of(read()).session->id;
    std::size_t const writer = ChatPanelTestView::of(read()).messages.size();
    // The message starts before anything was gathered, as the service's research answers do.
    event(AssistantMessageStarted{"s1", std::nullopt, "thinking"});
    event(ReasoningSummaryDelta{"Read the page twice."});
    event(ToolCallFinished{{"run_agents", "completed", std::nullopt, false}});
    api::chat_agents::ChatAgent names{"agent-names", "Names on the page", api::chat_agents::AgentStatus::working};
    event(AgentActivity{session, names});
    // The id s1 ties the start, this delta and the completion to one message. That is why the
    // completion finishes the streamed message and the transcript grows by one.
    event(AssistantDelta{"Two agents read page 1.", "s1", 1});

    MessageMeta meta;
    // The same agent was reported as working during the turn and is now listed as completed,
    // beside a second one. Adding the lists up would give 3 agents; the final list has to win,
    // which gives 2.
    names.status = api::chat_agents::AgentStatus::completed;
    api::chat_agents::ChatAgent openings{"agent-openings", "Paragraph openings", api::chat_agents::AgentStatus::completed};
    meta.agents = {names, openings};
    api::web_research::WebActivity search{.id = "search-1", .queries = {"harbour"}};
    api::web_research::WebSource source{"src_0123456789abcdef", util::url::Url::parse("https://search.example.org/?q=harbour").value(),
                                        "Results for harbour", "search.example.org"};
    meta.web_research = api::web_research::WebResearch{{search}, {source}};
    event(AssistantMessageCompleted{"s1", "message-1", "Two agents read page 1.", false, meta});
    finish(false);

    ASSERT_EQ(ChatPanelTestView::of(read()).messages.size(), writer + 1) << "the streamed message is the only answer";
    Message const& answer = ChatPanelTestView::of(read()).messages.back();
    ASSERT_TRUE(answer.reasoning) << "the trace is handed to the message it was gathered for";
    EXPECT_EQ(answer.reasoning->text, "Read the page twice.");
    EXPECT_EQ(answer.reasoning->agents.size(), 2u) << "the finished agents replace the tracked one";
    EXPECT_EQ(answer.reasoning->sources.size(), 1u);
    // How long the turn took depends on the run, so the test checks only that a time is present
    // and how the summary line begins.
    EXPECT_TRUE(answer.reasoning->elapsed);
    EXPECT_TRUE(trace::summary_line(*answer.reasoning).value_or("").starts_with("Worked for ")) << trace::summary_line(*answer.reasoning).value_or("none");
    // The labels are collected first so that a failed search can print them all. The numbers in
    // the two labels looked for match the completion's meta: two agents and one source. Their
    // place among the steps is left open.
    std::vector<std::string> labels;
    for (auto const& step : answer.reasoning->steps()) {
        labels.push_back(trace::step_label(*answer.reasoning, step));
    }
    EXPECT_NE(std::ranges::find(labels, "Ran 2 reader agents"), labels.end()) << fmt::format("{}", fmt::join(labels, " | "));
    EXPECT_NE(std::ranges::find(labels, "Found 1 source"), labels.end()) << fmt::format("{}", fmt::join(labels, " | "));
}

TEST_F(ChatPanelTest, AStreamedAnswerThatTookATraceAtItsStartJoinsWhatWasGatheredAfter)
{
    turn_in_session();
    std::string const session = ChatPanelTestView::of(read()).session->id;
    // The page was read before the message started, so the message takes that trace.
    event(ReasoningSummaryDelta{"Read the page."});
    event(ToolCallFinished{{"get_page_text", "completed", std::nullopt, false}});
    event(AssistantMessageStarted{"s1", std::nullopt, "thinking"});
    event(ReasoningSummaryDelta{"Then asked two readers."});
    // The message already took the first trace when it started, so this read is gathered in a
    // second one. Joining merges entries by key: 1 + 1 gives get_page_text a count of 2 in its
    // earlier place, with run_agents behind it.
    event(ToolCallFinished{{"get_page_text", "completed", std::nullopt, false}});
    event(ToolCallFinished{{"run_agents", "completed", std::nullopt, false}});
    event(AgentActivity{session, {"agent-names", "Names on the page", api::chat_agents::AgentStatus::completed}});
    event(AssistantDelta{"Two agents read page 1.", "s1", 1});
    // This completion carries no meta, so the one agent checked below can only come from the
    // AgentActivity event.
    event(AssistantMessageCompleted{"s1", "message-1", "Two agents read page 1.", false, std::nullopt});
    finish(false);

    Message const& answer = ChatPanelTestView::of(read()).messages.back();
    ASSERT_TRUE(answer.reasoning);
    EXPECT_EQ(answer.reasoning->text, "Read the page.\n\nThen asked two readers.") << "neither summary is lost";
    ASSERT_EQ(answer.reasoning->activity.size(), 2u) << "the page read before and the agents after";
    EXPECT_EQ(answer.reasoning->activity[0].key, "get_page_text");
    EXPECT_EQ(answer.reasoning->activity[0].count, 2u) << "the repeated read counts once more, as it would in one trace";
    EXPECT_EQ(answer.reasoning->activity[1].key, "run_agents");
    EXPECT_EQ(answer.reasoning->agents.size(), 1u);
}

TEST_F(ChatPanelTest, StoppingKeepsWhatArrivedAndMarksTheStreamsWithText)
{
    // One way a turn can stand when the writer stops it, with the events that led there and what
    // the transcript should show afterwards.
    struct Case {
        char const* what;
        std::vector<ChatEvent> arrived;
        // 1 means that finishing adds a message. 2 stands for two streams, whose messages are in
        // the transcript before the turn is stopped, so finishing adds none.
        std::size_t added;
        // Compared only when added is 1; the case with two streams checks each message by its
        // index instead.
        bool stopped;
    };
    Case const cases[] = {
        {"nothing arrived", {}, 0, false},
        {"text arrived", {AssistantDelta{"Half an ans", std::nullopt, std::nullopt}}, 1, true},
        {"a stream with text and one without",
         {AssistantMessageStarted{"s1", std::nullopt, std::nullopt}, AssistantDelta{"Stream text", "s1", std::nullopt},
          AssistantMessageStarted{"s2", std::nullopt, std::nullopt}},
         2, false},
    };
    for (auto const& c : cases) {
        // The rows of the case before are removed so that the question is at index 0 and the two
        // streams of the last case are at 1 and 2.
        update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
            ChatPanelTestView::of(p).messages.clear();
            return 0;
        });
        turn_in_session();
        for (auto const& e : c.arrived) {
            event(e);
        }
        // Text without a stream id becomes a message only when the turn ends, so the second case
        // goes from 1 message to 2. In the third case the question and both streams are there
        // already, so the count is 3 before and after.
        std::size_t const before = ChatPanelTestView::of(read()).messages.size();
        finish(true);
        EXPECT_EQ(ChatPanelTestView::of(read()).messages.size(), before + (c.added == 1 ? 1 : 0)) << c.what;
        EXPECT_EQ(phase(), composer::TurnPhase::Idle) << c.what;
        if (c.added == 1) {
            EXPECT_EQ(ChatPanelTestView::of(read()).messages.back().stopped, c.stopped) << c.what;
        }
        if (c.added == 2) {
            EXPECT_TRUE(ChatPanelTestView::of(read()).messages[1].stopped) << c.what;
            EXPECT_FALSE(ChatPanelTestView::of(read()).messages[2].stopped) << c.what;
        }
    }
}

TEST_F(ChatPanelTest, FailuresTheWriterSees)
{
    turn_in_session();
    // The turn knows no message that this error could belong to, so it goes to the log as a
    // warning. The logged sentence is a general one and not the "Took too long." the event
    // carries.
    event(MessageError{"", {"timeout", "Took too long.", false}, std::nullopt});
    EXPECT_TRUE(logged(turn::answering::log_target, util::log::Level::warn, "an answer the turn never started failed: Sorry, something went wrong."));
    // The flag at the end decides whose words the writer reads: true shows the event's own
    // message, false puts a general sentence in its place, so "internal" never reaches the problem
    // line.
    event(RunFailed{"x", "The model is busy.", true});
    EXPECT_EQ(ChatPanelTestView::of(read()).problem->view(), "The model is busy.");
    event(RunFailed{"x", "internal", false});
    EXPECT_EQ(ChatPanelTestView::of(read()).problem->view(), "The answer could not be written. Try again.");
    // A failure of the channel itself arrives as an unexpected and not as an event, so the
    // fixture's event helper, which takes a ChatEvent, cannot deliver it.
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.received(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Closed)), c);
        return 0;
    });
    EXPECT_EQ(ChatPanelTestView::of(read()).problem->view(), "The answer was interrupted. Try again.");
    EXPECT_EQ(ChatPanelTestView::of(read()).failed_question, std::optional<std::string>("How many words?")) << "Try again asks it once more";
    finish(false);
    // A late event of an ended turn is dropped.
    std::size_t const before = ChatPanelTestView::of(read()).messages.size();
    event(AssistantDelta{"late", std::nullopt, std::nullopt});
    EXPECT_EQ(ChatPanelTestView::of(read()).messages.size(), before);
}

TEST_F(ChatPanelTest, TheTranscriptFollowsUntilTheWriterScrollsAway)
{
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
        for (int i = 0; i < 40; ++i) {
            ChatPanelTestView::of(p).messages.push_back(Message{.text = fmt::format("Answer {} with some words to fill a line or two.", i)});
        }
        return 0;
    });
    draw();
    draw();
    auto const handle = ChatPanelTestView::of(read()).scroll;
    ASSERT_GT(handle.max_offset().height.value, 100.0f);
    // Offsets grow negative on the way down, so the bottom is at minus the largest offset. The 1
    // px of tolerance allows for rounding.
    EXPECT_NEAR(handle.offset().y.value, -handle.max_offset().height.value, 1.0f) << "at the bottom";

    // Turning 120 px up from the bottom leaves a gap of 120, beyond the 48 within which the
    // transcript follows, so it lets go. The 100 px back down leave a gap of 20, and following
    // resumes.
    platform->simulate_input(vorn::ScrollWheelEvent{{vorn::px(300), vorn::px(200)}, vorn::ScrollDelta::in_pixels({vorn::px(0), vorn::px(120)})});
    draw();
    EXPECT_TRUE(std::holds_alternative<follow::Free>(ChatPanelTestView::of(read()).follow)) << "more than 48 px from the bottom";
    platform->simulate_input(vorn::ScrollWheelEvent{{vorn::px(300), vorn::px(200)}, vorn::ScrollDelta::in_pixels({vorn::px(0), vorn::px(-100)})});
    draw();
    EXPECT_TRUE(std::holds_alternative<follow::Follow>(ChatPanelTestView::of(read()).follow)) << "back within 48 px";
}

TEST_F(ChatPanelTest, AWheelTurnedANotchAFrameLeavesTheBottomAndAShortTranscriptKeepsFollowing)
{
    // Turns the wheel by lines and draws, so each call is one frame of its own. Positive values
    // move up, towards older messages.
    auto const wheel = [&](float lines) {
        platform->simulate_input(vorn::ScrollWheelEvent{{vorn::px(300), vorn::px(200)}, vorn::ScrollDelta::in_lines({0.0f, lines})});
        draw();
    };
    auto const add = [&](int count) {
        update([count](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
            for (int i = 0; i < count; ++i) {
                ChatPanelTestView::of(p).messages.push_back(Message{.text = fmt::format("Answer {} with some words to fill a line or two.", i)});
            }
            return 0;
        });
        draw();
        draw();
    };
    add(1);
    wheel(3.0f);
    EXPECT_EQ(ChatPanelTestView::of(read()).follow, ScrollFollow(follow::Follow{})) << "a transcript that does not fill its height is at its bottom";
    add(40);
    // The copied handle shares its state with the panel's own, so reading it later gives the
    // offset of that moment and not the one at the time of copying.
    auto const handle = ChatPanelTestView::of(read()).scroll;
    ASSERT_GT(handle.max_offset().height.value, 100.0f);
    EXPECT_NEAR(handle.offset().y.value, -handle.max_offset().height.value, 1.0f) << "it followed what came";

    // A line is less than the distance within which the transcript follows: each notch alone.
    for (int notch = 0; notch < 3; ++notch) {
        // After the first notch the view is still within 48 px of the bottom, yet it must already
        // be free. If nearness alone decided, each frame would pull the view back down and single
        // notches could never add up.
        wheel(1.0f);
        EXPECT_EQ(ChatPanelTestView::of(read()).follow, ScrollFollow(follow::Free{})) << "notch " << notch;
    }
    float const held = handle.offset().y.value;
    EXPECT_GT(held + handle.max_offset().height.value, 48.0f) << "three notches add up";
    // The offset is measured from the top, so rows added at the end leave it untouched as long as
    // the transcript is not following. That allows an exact comparison here.
    add(3);
    EXPECT_EQ(handle.offset().y.value, held) << "the view stays where the wheel left it";
    wheel(-1.0f);
    EXPECT_EQ(ChatPanelTestView::of(read()).follow, ScrollFollow(follow::Free{})) << "still more than 48 px away after a notch down";
    // A hundred lines are far more than the distance left, so the view ends at the bottom, where
    // following starts again.
    wheel(-100.0f);
    EXPECT_EQ(ChatPanelTestView::of(read()).follow, ScrollFollow(follow::Follow{})) << "back at the bottom";
}

TEST_F(ChatPanelTest, AMessageStreamingOnItsOwnAsksForNoFrameAsItsTextGrows)
{
    turn_in_session();
    // Whether the last draw asked for another frame; the asks are answered, as the platform's
    // next frame would.
    auto const asks_for_a_frame = [&] {
        return with_window([](vorn::Window& window, vorn::App& app) {
            // Read before the callbacks run, because the question is what the draw before this
            // call asked for.
            bool const asked = window.has_next_frame_callbacks();
            window.run_next_frame_callbacks(app);
            return asked;
        });
    };
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
        ChatPanelTestView::of(p).messages.push_back(Message{.id = "streamed", .text = "The first words"});
        // The stream finds its row by index, so the message has to be pushed first; size() - 1 is
        // then its place.
        ChatPanelTestView::of(p).answering->streams.push_back(turn::answering::Stream{"streamed", ChatPanelTestView::of(p).messages.size() - 1, true});
        return 0;
    });
    (void)asks_for_a_frame();
    // The call above discards whatever the new row asked for when it first appeared. The checks
    // that count start from this draw, with the list settled.
    draw();
    EXPECT_FALSE(asks_for_a_frame());
    std::string text = "The first words";
    for (int chunk = 0; chunk < 4; ++chunk) {
        text += fmt::format(" and line {} of the answer,", chunk);
        // update draws once after the change, so each check below answers for a single draw with
        // longer text.
        update([&](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
            ChatPanelTestView::of(p).messages.back().text = text;
            return 0;
        });
        EXPECT_FALSE(asks_for_a_frame()) << "chunk " << chunk << ": the growing row keeps its place in the list";
    }
}

TEST_F(ChatPanelTest, CopyMarksTheLastAnswerForTwoSeconds)
{
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
        ChatPanelTestView::of(p).messages.push_back(Message{.text = "First\n```passage\nProse.\n```"});
        ChatPanelTestView::of(p).messages.push_back(Message{.text = "Second"});
        return 0;
    });
    // The second copy replaces both the clipboard and the mark of the first. Index 9 is past the
    // two messages and must change neither.
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        p.copy_answer(0, c);
        p.copy_answer(1, c);
        p.copy_answer(9, c);
        return 0;
    });
    EXPECT_EQ(cx->platform().read_from_clipboard()->text(), "Second");
    ASSERT_TRUE(ChatPanelTestView::of(read()).answer_actions.copied);
    EXPECT_EQ(ChatPanelTestView::of(read()).answer_actions.copied->index, 1u);
    // The test's clock goes to 1.9 s and then to 2.1 s, which brackets the two seconds from both
    // sides. Running until parked lets a timer that has come due do its work before the check.
    cx->advance_clock(1900ms);
    cx->run_until_parked();
    EXPECT_TRUE(ChatPanelTestView::of(read()).answer_actions.copied);
    cx->advance_clock(200ms);
    cx->run_until_parked();
    EXPECT_FALSE(ChatPanelTestView::of(read()).answer_actions.copied);
}

TEST_F(ChatPanelTest, ReadAloudOneAnswerAtATime)
{
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>&) {
        ChatPanelTestView::of(p).messages.push_back(Message{.text = "Answer A."});
        ChatPanelTestView::of(p).messages.push_back(Message{.text = "Answer B."});
        ChatPanelTestView::of(p).messages.push_back(Message{.text = "---"});
        return 0;
    });
    // A reading is identified by its text, its panel and its index together, so the key is built
    // from the message as it stands now.
    auto reading = [&](std::size_t index) {
        auto const& global = cx->update([](vorn::App& app) -> read_aloud::ReadAloud const& { return app.global<read_aloud::ReadAloud>(); });
        return global.reading({ChatPanelTestView::of(read()).messages[index].text, panel->entity_id(), index});
    };
    auto toggle = [&](std::size_t index) {
        update([&](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
            p.toggle_read_aloud(index, c);
            return 0;
        });
    };
    // The held sink keeps a reading from ending by itself, so every change seen below comes from a
    // press. Starting B has to end A, since one answer is read at a time.
    toggle(0);
    EXPECT_TRUE(reading(0));
    toggle(1);
    EXPECT_FALSE(reading(0));
    EXPECT_TRUE(reading(1));
    toggle(2);
    EXPECT_TRUE(reading(1)) << "nothing speakable leaves the reading on";
    toggle(1);
    EXPECT_FALSE(reading(1)) << "the second press stops it";
    // There are three messages, so index 7 names none and the press must be ignored.
    toggle(7);
    EXPECT_FALSE(reading(0));
}

TEST_F(ChatPanelTest, TwoRefusalsLeaveTheSecondMessage)
{
    update([](ChatPanel& p, vorn::Window&, vorn::Context<ChatPanel>& c) {
        // The panel keeps one problem at a time, so the later refusal takes the place of whatever
        // the stopped request left.
        p.refused("the chat could not be opened", connection::RequestError::stopped(), c);
        p.refused("the chat could not be started", connection::RequestError::api(api::ApiError::transport(api::HttpError{api::HttpError::Kind::Connect, "down"})), c);
        return 0;
    });
    // The expected text is taken from an equal error and not spelled out, so a change of wording
    // does not break this test.
    EXPECT_EQ(ChatPanelTestView::of(read()).problem->view(), connection::RequestError::api(api::ApiError::transport(api::HttpError{api::HttpError::Kind::Connect, "down"})).message());
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace workspace::chat
