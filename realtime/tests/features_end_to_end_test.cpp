// Each streamed feature against the stand-in.

#include <algorithm>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "realtime/checks/decode.h"
#include "realtime/prompt_suggestions/decode.h"
#include "realtime/tests/frames.h"
#include "realtime/tests/standin_fixture.h"
#include "realtime/vael/outgoing.h"
#include "testing/service/realtime_features.h"

namespace realtime {
namespace {

using namespace std::chrono_literals;
using testing_support::Reader;
using testing_support::StandInTest;
using testing_support::type_of;

class FeaturesEndToEnd : public StandInTest {
protected:
    // The base set-up has to come first because the features are installed on its socket. They go
    // on before the channel starts, so no test can send a request ahead of its answers.
    void SetUp() override
    {
        StandInTest::SetUp();
        features.install(socket());
        start_channel();
    }

    // The frames the stand-in received whose "type" is `type`.
    std::vector<std::string> received(std::string_view type)
    {
        // The lambda holds a view of the type, not its characters, while the frames come back as
        // strings of their own. The result is a snapshot: frames sent later need a new call.
        return frames_where([type](std::string const& frame) { return type_of(frame) == type; });
    }

    // A failed ASSERT here returns from this helper, not from the test, which then goes on with
    // whatever the reader holds. That is also why the helpers return void: gtest's fatal
    // assertions need it.
    template <typename Handle, typename Item>
    void read_to_end(Reader<Handle, Item>& reader)
    {
        ASSERT_TRUE(dispatcher->pump_until([&] { return reader.ended(); }));
    }

    // Drops the socket once `count` frames have reached `reader`, then lets the recovery run: the
    // stand-in answers its first recovery frame "result_pending", the next one with the rest.
    template <typename Handle, typename Item>
    void drop_after(Reader<Handle, Item>& reader, std::size_t count, std::string_view request_type)
    {
        // The count is compared for equality, so it has to match the count given to script_hold.
        // With a hold after 4 events the reader stays at 4 until the drop; without the hold the
        // stream could run past it.
        ASSERT_TRUE(dispatcher->pump_until([&] { return reader.items().size() == count; }));
        socket().drop();
        // Recounts on each call, because the conditions below poll it while frames are still
        // arriving. The flag is matched as plain text, so the first request, which is sent with
        // the flag off, is left out.
        auto recoveries = [&] {
            return frames_where([&](std::string const& f) {
                       return type_of(f) == request_type && f.find(R"("recovery_only":true)") != std::string::npos;
                   }).size();
        };
        ASSERT_TRUE(dispatcher->pump_until([&] { return recoveries() == 1; }));
        // The same condition is then awaited on the socket too, so both sides have got as far as
        // the first recovery before time is moved.
        ASSERT_TRUE(socket().wait_for([&] { return recoveries() == 1; }));
        dispatcher->pump_until([] { return true; });
        // The pending answer leaves the run unfinished. Time is moved on a second so that it can
        // ask again; the reader ends on the answer to that later frame.
        advance(1s);
        ASSERT_TRUE(dispatcher->pump_until([&] { return reader.ended(); }));
        // One recovery got the pending answer and at least one more brought the rest. A lower
        // bound is enough, since the number of further tries is not what these tests fix.
        EXPECT_GE(recoveries(), 2u);
    }

    // Scripts are set by request type and must be in place before the request they are meant for
    // is sent.
    standin::RealtimeFeatures features;
};

// What a stream gave, one number per item: the event's variant index, or 100 plus the error's kind.
template <typename Event>
std::vector<std::size_t> indices(std::vector<std::expected<Event, RealtimeError>> const& items)
{
    // Turns a stream into a flat list that can be compared in one assertion. The offset of 100
    // keeps errors clear of the variant indices, which go up to 15 in these tests: two events and
    // a cut read as 0, 1, interrupted.
    std::vector<std::size_t> found;
    for (auto const& item : items) {
        found.push_back(item ? item->index() : 100 + static_cast<std::size_t>(item.error().kind()));
    }
    return found;
}

// These three use the same sum as indices(), so an expected list can mix event numbers and errors.
// A change to the offset has to be made in both places.
constexpr std::size_t unreadable = 100 + static_cast<std::size_t>(RealtimeError::Kind::Unreadable);
constexpr std::size_t service_error = 100 + static_cast<std::size_t>(RealtimeError::Kind::Service);
constexpr std::size_t interrupted = 100 + static_cast<std::size_t>(RealtimeError::Kind::Interrupted);

using ChatItem = std::expected<chat::ChatEvent, RealtimeError>;
using TextItem = std::expected<text_generation::Event, RealtimeError>;
using SceneItem = std::expected<tessaline::SceneEvent, RealtimeError>;

// Shared by the chat tests. The page number matters to the first of them, whose expected answer
// speaks of page 1.
chat::ChatRequest chat_request()
{
    return {.message = "Tighten the harbour scene", .project_id = "project-salt-road", .page_number = 1,
            .history = {{chat::Role::User, "Hello"}, {chat::Role::Assistant, "Hi."}}};
}

TEST_F(FeaturesEndToEnd, AChatTurnSendsItsFrameAndReadsEveryEventInOrder)
{
    auto request = chat_request();
    auto run = realtime->chat(request);
    EXPECT_TRUE(run.operation().id().starts_with("chat_"));
    // The prefix "chat_" takes 5 characters and the UUID after it 36, which makes 41.
    EXPECT_EQ(run.operation().id().size(), 41u);
    Reader<chat::ChatRun, ChatItem> events(background, run);
    read_to_end(events);
    // Comparing with a list of one frame also proves that the request went out exactly once. The
    // false says it is a first request and not a recovery.
    EXPECT_EQ(received("chat_request"), std::vector<std::string>{operation::frame(operation::Kind::Chat, run.operation().id(), false, request)});
    // started, provider, reasoning, two tools started and finished, delta, proposal, completed, run completed.
    EXPECT_EQ(indices(events.items()), (std::vector<std::size_t>{0, 1, 6, 2, 3, 2, 3, 4, 10, 9, 14}));
    // Positions follow from the list above: the numbers 3 stand at places 4 and 6, so place 6 is
    // the second tool to finish. In the same way place 8 holds the proposal (10) and place 9 the
    // completed message (9).
    EXPECT_EQ(std::get<chat::ToolCallFinished>(*events.items()[6]).activity.tool_name, "propose_edit");
    EXPECT_EQ(std::get<chat::AssistantMessageCompleted>(*events.items()[9]).text,
              "A tighter version of the longest sentence on page 1:\n\n> The harbour of Vell smelled of tar and herring. And something "
              "older, a smell her master called salt memory.");
    auto const& proposal = std::get<chat::ProposalAvailable>(*events.items()[8]).proposal;
    EXPECT_TRUE(api::proposals::is_usable(proposal));
}

TEST_F(FeaturesEndToEnd, AChatTurnReadsOnAfterAnUnreadableFrameAndEndsOnTheServicesError)
{
    // The bad frame comes right after the first event. It must show up as an error item of its own
    // without ending the stream, so the run still reaches its completion, 14.
    features.script_unreadable("chat_request");
    auto first = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> events(background, first);
    read_to_end(events);
    // Fatal, because the lines below index the first three items.
    ASSERT_GE(events.items().size(), 3u);
    EXPECT_EQ(indices(events.items())[0], 0u);
    EXPECT_EQ(indices(events.items())[1], unreadable);
    EXPECT_EQ(indices(events.items())[2], 1u) << "the next event is read normally";
    EXPECT_EQ(indices(events.items()).back(), 14u);

    // Sent over the same channel as the first run, so an error that ends one run must leave the
    // channel fit for the next.
    features.script_error("chat_request");
    auto second = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> failed(background, second);
    read_to_end(failed);
    // The error is the sole item: no started event comes before it, and the reader ends without a
    // completion after it.
    ASSERT_EQ(indices(failed.items()), std::vector<std::size_t>{service_error});
    EXPECT_EQ(failed.items()[0].error().text(), "The writing could not be generated.");
}

TEST_F(FeaturesEndToEnd, AChatTurnCutOffMidStreamIsInterrupted)
{
    features.script_hold("chat_request", 3);
    auto run = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> events(background, run);
    ASSERT_TRUE(dispatcher->pump_until([&] { return events.items().size() == 3; }));
    socket().drop();
    // A chat run is not taken up again after a drop, unlike a rewrite. It ends at once with one
    // interrupted item after the three events already read, and no time has to be moved on.
    read_to_end(events);
    EXPECT_EQ(indices(events.items()), (std::vector<std::size_t>{0, 1, 6, interrupted}));
}

TEST_F(FeaturesEndToEnd, AChatTurnsFailedMessageFailedRunAndDroppedSocketReachTheRun)
{
    using Failure = standin::RealtimeFeatures::Failure;
    // A failed message does not stop the stream. Its error arrives as the event 13, and the run
    // still closes with 14, whose success flag is then false.
    features.script("chat_request", Failure::MessageError);
    auto first = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> failed_message(background, first);
    read_to_end(failed_message);
    // started, provider, reasoning, tools, the first delta, then the message's error and an unsuccessful end.
    EXPECT_EQ(indices(failed_message.items()), (std::vector<std::size_t>{0, 1, 6, 2, 3, 2, 3, 4, 13, 14}));
    EXPECT_FALSE(std::get<chat::RunCompleted>(*failed_message.items().back()).success);

    // A failed run is an ordinary event, 15, with a message of its own. It is a value in the
    // stream, not an error item, so indices() gives it no offset.
    features.script("chat_request", Failure::RunFailed);
    auto second = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> failed_run(background, second);
    read_to_end(failed_run);
    EXPECT_EQ(indices(failed_run.items()).back(), 15u);
    EXPECT_EQ(std::get<chat::RunFailed>(*failed_run.items().back()).message, "The assistant stopped before it could answer.");

    // The drop is the last of the three cases, so the two runs before it share an unbroken socket.
    features.script("chat_request", Failure::Drop);
    auto third = realtime->chat(chat_request());
    Reader<chat::ChatRun, ChatItem> dropped(background, third);
    read_to_end(dropped);
    // The socket is cut after half the stream: the run ends interrupted.
    EXPECT_EQ(indices(dropped.items()).front(), 0u);
    // The first and last items are checked and not the whole list, since the test does not fix
    // which event the cut falls on.
    EXPECT_EQ(indices(dropped.items()).back(), interrupted);
}

TEST_F(FeaturesEndToEnd, ARewriteIsRecoveredAfterADropMidStream)
{
    text_generation::RewriteRequest request{.text = "The tide came in.", .operation_type = "vivid", .num_versions = 2,
                                            .start_version = 1, .project_id = "p1", .page_id = "g1"};
    features.pace(2, std::chrono::milliseconds(0));  // each version's four words in two pieces
    // The 4 matches the count given to drop_after. The 1 goes with the single pending answer which
    // that helper waits for; the drafting test passes 0 and gets its result on the first recovery.
    features.script_hold("rewrite_request", 4, 1);
    auto rewrite = realtime->rewrite(request);
    Reader<text_generation::TextGeneration, TextItem> events(background, rewrite);
    drop_after(events, 4, "rewrite_request");
    auto const& id = rewrite.operation().id();
    auto sent = received("rewrite_request");
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], operation::frame(operation::Kind::Rewrite, id, false, request));
    EXPECT_EQ(sent[1], operation::frame(operation::Kind::Rewrite, id, true, request));
    auto const order = indices(events.items());
    // Before the drop: start, version 1 begins, two pieces; after it the stream is taken up again at
    // its start and goes on to its end.
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 2, 0, 3, 4, 1, 2, 2, 3, 4, 5}));
    EXPECT_EQ(std::get<text_generation::StreamEnd>(*events.items().back()), (text_generation::StreamEnd{2, 2}));
}

TEST_F(FeaturesEndToEnd, AContinuationAtTheCaretSendsOneVersionAndEndsOnAnError)
{
    // Enough words for the stand-in's word chain to continue them.
    text_generation::VevuzUvoradRequest request{.intent = "continue", .length_preset = "short",
                                                .text = "She waited by the harbour wall while the boats came in.",
                                                .project_id = "p1", .page_number = 1, .page_id = "g1", .base_style = "plain"};
    auto caret = realtime->caret_assist(request);
    Reader<text_generation::TextGeneration, TextItem> events(background, caret);
    read_to_end(events);
    // Checked before the second request goes out, though index 0 would still name the first. The
    // request is wrapped in its frame type here, where a rewrite is passed as it is.
    EXPECT_EQ(received("caret_assist_request")[0],
              operation::frame(operation::Kind::VevuzUvorad, caret.operation().id(), false, text_generation::VevuzUvoradFrame{request}));
    // Start, the version's beginning, its pieces, its final text, its end and the stream's end.
    auto const order = indices(events.items());
    // Six is the shortest full stream: two items at the front, one piece, three at the end. The
    // check keeps the iterator sums below inside the list, and since all_of is true for an empty
    // range, it is also what proves that a piece came.
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ((std::vector<std::size_t>(order.begin(), order.begin() + 2)), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(std::all_of(order.begin() + 2, order.end() - 3, [](std::size_t i) { return i == 2; }));
    EXPECT_EQ((std::vector<std::size_t>(order.end() - 3, order.end())), (std::vector<std::size_t>{3, 4, 5}));

    // As with a chat, the error replaces the whole stream: no start comes before it.
    features.script_error("caret_assist_request");
    auto failing = realtime->caret_assist(request);
    Reader<text_generation::TextGeneration, TextItem> failed(background, failing);
    read_to_end(failed);
    EXPECT_EQ(indices(failed.items()), std::vector<std::size_t>{service_error});
}

TEST_F(FeaturesEndToEnd, ChecksAreRecoveredAfterADropAndTheirErrorEndsTheRun)
{
    checks::ChecksRequest request{"The tide came in very quickly. teh end.", {"word_choice", "critical_mistakes"}, "p1"};
    // Holds after the start and the first finding, to match the 2 given to drop_after.
    features.script_hold("checks_analyze", 2, 1);
    auto run = realtime->analyze_checks(request);
    using CheckItem = operation::Next;
    // A checks run is read here as raw frames, which the test decodes itself, so its items are
    // operation::Next and not typed events.
    Reader<operation::Operation, CheckItem> frames(background, run);
    drop_after(frames, 2, "checks_analyze");
    EXPECT_EQ(received("checks_analyze")[0], operation::frame(operation::Kind::Checks, run.id(), false, request));
    std::vector<std::size_t> order;
    for (auto const& frame : frames.items()) {
        // Two separate checks: that the operation delivered a frame, and then that the frame can
        // be decoded. Either one failing means something different.
        ASSERT_TRUE(frame);
        auto event = checks::decode(*frame);
        ASSERT_TRUE(event);
        order.push_back(event->index());
    }
    // start (another event), the misspelling; after the recovery: start again, the filler word, completion.
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 0, 2, 0, 1}));

    features.script_error("checks_analyze");
    auto failing = realtime->analyze_checks(request);
    Reader<operation::Operation, CheckItem> failed(background, failing);
    read_to_end(failed);
    // The service's error is a delivered frame at this level. It becomes an error when
    // checks::decode reads it, so the item is dereferenced first and the decoded result is the one
    // expected to fail.
    ASSERT_EQ(failed.items().size(), 1u);
    auto error = checks::decode(*failed.items()[0]);
    ASSERT_FALSE(error);
    EXPECT_EQ(error.error().kind(), RealtimeError::Kind::Service);

    // The fix of one issue, and a checks run followed again by its id.
    auto fix = operation::Operation::start(*realtime, operation::Kind::ChecksFix,
                                           checks::FixRequest{.issue_id = "issue-1", .issue = {.id = "issue-1"}, .full_content = request.content,
                                                              .project_id = "p1", .current_rewrite_target = "The tide came in very quickly.",
                                                              .current_rewrite_start_offset = 0, .current_rewrite_end_offset = 30});
    // The fix covers offsets 0 to 30, which is the whole first sentence with its full stop; the
    // end offset is the place after the last character. One frame answers it.
    Reader<operation::Operation, CheckItem> fixed(background, fix);
    read_to_end(fixed);
    ASSERT_EQ(fixed.items().size(), 1u);
    // The rewrite rule's first version of the sentence: its filler dropped.
    EXPECT_EQ(std::get<std::string>(*checks::decode_fix(*fixed.items()[0])), "The tide came in quickly.");
}

TEST_F(FeaturesEndToEnd, ChecksScriptsEndARunEachTheirOwnWay)
{
    // The order of the categories counts: the partial script acts on the last one, so
    // critical_mistakes is the one left unfinished and the one found at index 1 of the outcomes.
    checks::ChecksRequest const request{"The tide came in very quickly. teh end.", {"word_choice", "critical_mistakes"}, "p1"};
    using CheckItem = operation::Next;
    using Failure = standin::RealtimeFeatures::Failure;
    // Scripts the failure, runs a request to its end and returns the completion decoded from the
    // last frame. The script is set anew on each call, before the request.
    auto completion_of = [&](Failure failure) {
        features.script("checks_analyze", failure);
        auto run = realtime->analyze_checks(request);
        Reader<operation::Operation, CheckItem> frames(background, run);
        read_to_end(frames);
        auto last = checks::decode(*frames.items().back());
        // Not fatal, because gtest's ASSERT macros cannot be used in a lambda that returns a
        // value.
        EXPECT_TRUE(last);
        return std::get<checks::ChecksComplete>(*last);
    };
    // Partial: the last category asked for ends partial and is not among those run.
    auto partial = completion_of(Failure::Partial);
    EXPECT_EQ(partial.checks_run, (std::vector<std::string>{"word_choice"}));
    ASSERT_TRUE(partial.check_outcomes);
    EXPECT_EQ((*partial.check_outcomes)[1].check_type, "critical_mistakes");
    EXPECT_EQ((*partial.check_outcomes)[1].status, checks::OutcomeStatus::Partial);
    EXPECT_EQ((*partial.check_outcomes)[1].failed_steps, (std::vector<std::string>{"review"}));
    // A short run: every outcome completed, but one category missing from those run.
    auto short_run = completion_of(Failure::ShortRun);
    EXPECT_EQ(short_run.checks_run, (std::vector<std::string>{"word_choice"}));
    // The outcome says completed although checks_run lacks the category, so the outcomes alone do
    // not show that a run was short. In the partial case the two agree.
    EXPECT_EQ((*short_run.check_outcomes)[1].status, checks::OutcomeStatus::Completed);

    features.script("checks_analyze", Failure::EmptyError);
    auto failing = realtime->analyze_checks(request);
    Reader<operation::Operation, CheckItem> failed(background, failing);
    read_to_end(failed);
    ASSERT_EQ(failed.items().size(), 1u);
    auto error = checks::decode(*failed.items()[0]);
    ASSERT_FALSE(error);
    // An empty message must still count as a service error, so the error's presence is checked
    // first and its text after.
    ASSERT_TRUE(error.error().service_error());
    EXPECT_EQ(error.error().service_error()->message, "");

    // No answer: the request reaches the stand-in and nothing comes back.
    features.script("checks_analyze", Failure::NoAnswer);
    auto silent = realtime->analyze_checks(request);
    Reader<operation::Operation, CheckItem> unanswered(background, silent);
    // The count covers this whole test: the partial, the short, the empty-error and the unanswered
    // request make 4.
    ASSERT_TRUE(dispatcher->pump_until([&] { return received("checks_analyze").size() == 4; }));
    // Time passes and the dispatcher gets another turn, so an answer or a timeout within that
    // second would show. The run must stay open with no items.
    advance(1s);
    dispatcher->pump_until([] { return true; });
    EXPECT_TRUE(unanswered.items().empty());
    EXPECT_FALSE(unanswered.ended());

    // The scripts can also be written as text, the request type followed by a word for the
    // failure.
    for (std::string_view word : {"empty_error", "partial", "short_run", "no_answer", "hold", "result_pending", "hold_until_released"}) {
        EXPECT_TRUE(standin::parse_stream_failure("checks_analyze " + std::string(word))) << word;
    }
    // The word has to match in full: "result_pending" is accepted above, but "pending" is refused.
    EXPECT_FALSE(standin::parse_stream_failure("checks_analyze pending"));
}

TEST_F(FeaturesEndToEnd, ScenePlanningStopsForReviewIsRecoveredAndCanBeFollowedAgainFromAKeptSession)
{
    tessaline::SceneRequest request{
        .project_id = "project-salt-road", .scenes_per_page = 2, .enable_interactive = true, .enable_scene_editing = true};
    features.script_hold("intelligent_scene_generation", 1, 1);
    auto run = realtime->generate_scenes(request);
    // A copy, because the same id is needed again below to follow the plan from a session.
    auto const id = run.operation().id();
    Reader<tessaline::SceneRun, SceneItem> events(background, run);
    drop_after(events, 1, "intelligent_scene_generation");
    EXPECT_EQ(received("intelligent_scene_generation")[0],
              operation::frame(operation::Kind::IntelligentScenes, id, false, tessaline::WithWorld<tessaline::SceneRequest>{"null", request}));
    // Its four steps (the first sent again on recovery), the review, the last step, the result.
    EXPECT_EQ(indices(events.items()), (std::vector<std::size_t>{0, 0, 0, 0, 0, 1, 0, 2}));
    // The positions come from the list above: five steps at 0 to 4, the review at 5, the last step
    // at 6 and the result at 7.
    auto const& review = std::get<tessaline::SceneReview>(*events.items()[5]);
    EXPECT_FALSE(review.scenes.empty()) << "the plan is drawn from the project's pages";
    auto const& result = std::get<tessaline::SceneResult>(*events.items()[7]);
    EXPECT_TRUE(result.succeeded && !result.awaiting_user_input);
    // The test sends nothing in reply to the review. The run goes on to its result by itself, with
    // the scenes unchanged.
    EXPECT_EQ(result.scenes, review.scenes);

    // After a restart the outline follows the kept plan by its id, asking only for the result.
    auto session = tessaline::SceneSession::parse(id);
    ASSERT_TRUE(session);
    auto resumed = realtime->resume_scenes(*session);
    Reader<tessaline::SceneRun, SceneItem> again(background, resumed);
    read_to_end(again);
    EXPECT_EQ(received("intelligent_scene_generation").back(),
              fmt::format(R"({{"type":"intelligent_scene_generation","operation_id":"{0}","session_id":"{0}","recovery_only":true}})", id));
    // Seven items where the first run had eight: with no drop, the first step is not sent twice.
    EXPECT_EQ(indices(again.items()), (std::vector<std::size_t>{0, 0, 0, 0, 1, 0, 2}));
}

TEST_F(FeaturesEndToEnd, DraftingIsRecoveredAndEndsWithItsSummary)
{
    tessaline::DraftRequest request{.project_id = "project-salt-road", .page_count = 3, .base_style = "plain"};
    // With 0 pending answers the first recovery brings the rest. That is why drop_after, which
    // expects at least two recoveries, is not used and no time is moved on.
    features.script_hold("tessaline_generate", 1, 0);
    auto draft = realtime->draft_pages(request);
    Reader<operation::Operation, operation::Next> frames(background, draft);
    ASSERT_TRUE(dispatcher->pump_until([&] { return frames.items().size() == 1; }));
    socket().drop();
    read_to_end(frames);
    std::vector<std::size_t> order;
    // Kept outside the loop so that the last event can be compared in full afterwards.
    std::optional<tessaline::DraftEvent> last;
    for (auto const& frame : frames.items()) {
        ASSERT_TRUE(frame);
        auto read = tessaline::read_frame(*frame);
        ASSERT_TRUE(read);
        // Reading takes two stages: the frame is read first, and the result is then moved into the
        // draft event and not used again.
        last = tessaline::draft_event(std::move(*read));
        order.push_back(last->index());
    }
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 0, 0, 0, 0, 2}));
    // Three pages of 300 words of the chain over the project's text.
    EXPECT_EQ(std::get<tessaline::DraftFinished>(*last),
              (tessaline::DraftFinished{true, "Your pages are drafted.", std::nullopt, {}, tessaline::DraftSummary{3, 900}, 0}));
}

TEST_F(FeaturesEndToEnd, PromptSuggestionsAndAReadingExchangeAnswerOnce)
{
    // The id is made first because the frame is written by hand around it. The operation is then
    // sent under the same id, so the answer can be matched to it.
    auto id = operation::new_id(operation::Kind::PromptSuggestions);
    auto frame = fmt::format(R"({{"type":"prompt_suggestions_request","operation_id":"{}","text":"It was just the tide"}})", id);
    auto suggestions = operation::Operation::send(*realtime, operation::Kind::PromptSuggestions, id, {frame, std::nullopt});
    Reader<operation::Operation, operation::Next> frames(background, suggestions);
    read_to_end(frames);
    ASSERT_EQ(frames.items().size(), 1u);
    auto read = prompt_suggestions::decode(*frames.items()[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<prompt_suggestions::PromptSuggestions>(*read).instruct, std::vector<std::string>{"Cut \u201Cjust\u201D"});

    using namespace vael::reading;
    // The service keeps what the writer kept: a note added to a page is in the page's next listing
    // under the id the service gave it, and a deleted one is gone from the one after.
    auto exchange_of = [&](CommentsRequest request) {
        // Empty means no answer yet, which is what the pump waits on. Once filled, it holds either
        // the comments or the error, so a refused request also ends the wait.
        std::optional<std::expected<std::vector<Comment>, RealtimeError>> got;
        auto exchange = background.spawn([&]() -> runtime::Task<void> {
            auto answered = co_await realtime->ask_vael<CommentsAnswer>(operation::Kind::VaelComments, std::move(request));
            if (answered) {
                got = comments(std::move(*answered));
            } else {
                got = std::unexpected(answered.error());
            }
        });
        EXPECT_TRUE(dispatcher->pump_until([&] { return got.has_value(); }));
        // If no answer came, this gives back a Closed error, so the caller's own assertion fails
        // with a text and an empty optional is never read.
        return got.value_or(std::unexpected(RealtimeError(RealtimeError::Kind::Closed)));
    };
    auto added = exchange_of({AddComment{{CommentKind::Note, "It was just the tide.", "tide", "A fine opening image.", "sea"}}, {"p1", "g1"}});
    ASSERT_TRUE(added) << added.error().text();
    // Adding answers with a list of one, the new comment. It carries the id given by the service,
    // so the listing below can be compared with it as a whole.
    ASSERT_EQ(added->size(), 1u);
    auto listed = exchange_of({ListComments{}, {"p1", "g1"}});
    ASSERT_TRUE(listed) << listed.error().text();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->at(0), added->at(0));
    EXPECT_EQ(listed->at(0).fix, std::optional<std::string>("sea"));
    auto other = exchange_of({ListComments{}, {"p1", "g2"}});
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->empty()) << "comments are kept per page";

    std::optional<std::expected<Removed, RealtimeError>> removed;
    // Written out apart from exchange_of because a deletion is answered with another type,
    // Removed, and not with comments.
    auto deleting = background.spawn([&]() -> runtime::Task<void> {
        removed = co_await realtime->ask_vael<Removed>(operation::Kind::VaelComments,
                                                       CommentsRequest{DeleteComment{listed->at(0).id}, {"p1", "g1"}});
    });
    ASSERT_TRUE(dispatcher->pump_until([&] { return removed.has_value(); }));
    // The pump has shown that an answer is there; this looks inside it, at whether the answer is a
    // success.
    ASSERT_TRUE(*removed);
    auto after = exchange_of({ListComments{}, {"p1", "g1"}});
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->empty());

    auto sent = received("vael2_comments");
    // The five are the addition, the listing of g1, the listing of g2, the deletion and the last
    // listing. Index 1 is therefore the first listing.
    ASSERT_EQ(sent.size(), 5u);
    auto request = nlohmann::json::parse(sent[1]);
    EXPECT_EQ(request["operation_id"].get<std::string>().size(), 36u) << "a reading request's id is a bare UUID";
    // The comparison starts at the protocol version because the id before it is new on each run.
    // If the key were absent, substr would throw and the test would fail.
    EXPECT_EQ(sent[1].substr(sent[1].find(R"("vael_protocol_version")")),
              R"("vael_protocol_version":2,"request":{"action":"list","project_id":"p1","page_id":"g1"}})");
}

TEST_F(FeaturesEndToEnd, AParagraphNoticeFollowsFromWhatWasSent)
{
    using namespace vael::reading;
    std::optional<std::expected<ParagraphReading, RealtimeError>> read;
    // The two texts disagree on the door's colour, blue in the paragraph and red before it, and
    // that is what the notice reports. The last field, false, leaves the voice unwatched.
    NoticeRequest request{{"p1", "g1"}, "She walked up to the blue door and knocked twice.", "The house had a red door.", false};
    auto exchange = background.spawn([&]() -> runtime::Task<void> {
        auto ask = realtime->ask_vael<NoticeAnswer>(operation::Kind::VaelNotice, request);
        // The request is kept in a variable here and has to be moved into the await, where the
        // other tests await it directly.
        auto answered = co_await std::move(ask);
        if (answered) {
            read = reading(std::move(*answered));
        } else {
            read = std::unexpected(answered.error());
        }
    });
    ASSERT_TRUE(dispatcher->pump_until([&] { return read.has_value(); }));
    ASSERT_TRUE(*read) << read->error().text();
    EXPECT_EQ(std::get<Notice>(**read), (Notice{NoticeKind::Continuity, "the blue door", "Earlier the door was red.", "the red door"}));
    auto sent = received("vael2_notice");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].find(R"("vael_protocol_version")")),
              R"("vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","paragraph":"She walked up to the blue door and knocked twice.","before":"The house had a red door."}})")
        << "no watch_voice key while the voice is not watched";
}

TEST_F(FeaturesEndToEnd, ARecapAndAPageReadingFollowFromWhatWasSent)
{
    using namespace vael::reading;
    std::optional<std::expected<std::string, RealtimeError>> recapped;
    auto recapping = background.spawn([&]() -> runtime::Task<void> {
        auto answered = co_await realtime->ask_vael<RecapAnswer>(operation::Kind::VaelRecap,
                                                                 RecapRequest{{"p1", "g1"}, "Mara left. She waited at the gate."});
        recapped = answered ? recap(std::move(*answered)) : std::unexpected(answered.error());
    });
    ASSERT_TRUE(dispatcher->pump_until([&] { return recapped.has_value(); }));
    ASSERT_TRUE(*recapped) << recapped->error().text();
    // The recap quotes the last sentence of the tail. "Mara left." is not in it.
    EXPECT_EQ(**recapped, "You left off at \u201cShe waited at the gate.\u201d.");
    auto sent = received("vael2_recap");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(sent[0].find(R"("vael_protocol_version")")),
              R"("vael_protocol_version":2,"request":{"project_id":"p1","page_id":"g1","tail":"Mara left. She waited at the gate."}})");

    // The reactions are the page's from then on: its next listing holds them.
    std::string const text = "Rain. The house at the end of the lane had a red door.\n\nNobody came out.";
    // The page text has two paragraphs and a one-word sentence, "Rain.", at its start. The second
    // comment must quote the sentence after it.
    std::optional<std::expected<std::vector<Comment>, RealtimeError>> read;
    auto reading_page = background.spawn([&]() -> runtime::Task<void> {
        auto answered = co_await realtime->ask_vael<CommentsAnswer>(operation::Kind::VaelRead, ReadRequest{{"p1", "g1"}, text});
        read = answered ? comments(std::move(*answered)) : std::unexpected(answered.error());
    });
    ASSERT_TRUE(dispatcher->pump_until([&] { return read.has_value(); }));
    ASSERT_TRUE(*read) << read->error().text();
    ASSERT_EQ((*read)->size(), 3u);
    EXPECT_EQ((*read)->at(1).quote, "The house at the end of the lane had a red door.");
    EXPECT_EQ((*read)->at(2).kind, CommentKind::Reaction);
    std::optional<std::expected<std::vector<Comment>, RealtimeError>> listed;
    auto listing = background.spawn([&]() -> runtime::Task<void> {
        auto answered = co_await realtime->ask_vael<CommentsAnswer>(operation::Kind::VaelComments, CommentsRequest{ListComments{}, {"p1", "g1"}});
        listed = answered ? comments(std::move(*answered)) : std::unexpected(answered.error());
    });
    ASSERT_TRUE(dispatcher->pump_until([&] { return listed.has_value(); }));
    ASSERT_TRUE(*listed);
    // The whole lists are compared, so the listing must give the same comments in the same order
    // as the reading did.
    EXPECT_EQ(**listed, **read);
    auto asked = received("vael2_read");
    ASSERT_EQ(asked.size(), 1u);
    // The text is compared after parsing, because its line breaks are escaped in the frame and a
    // plain text match would not find them.
    EXPECT_EQ(nlohmann::json::parse(asked[0])["request"]["text"], text);
}

TEST_F(FeaturesEndToEnd, ACompanionRunStartsFromASubmission)
{
    api::vael::Submission submission{.id = "0b7e3f4c-1d2a-4b5c-8d9e-0f1a2b3c4d5e", .conversation_id = "conv-1", .text = "Read my page.",
                                     .context = {.route = "/project/p1"},
                                     .computer = {{.name = "Notes", .bundle_id = "org.notes", .pid = 12}}};
    auto run = realtime->start_vael_run(submission);
    // The run takes its id from the submission and does not make one, so the caller knows it
    // beforehand.
    EXPECT_EQ(run.run_id(), submission.id);
    ASSERT_TRUE(dispatcher->pump_until([&] { return !received("vael2_start").empty(); }));
    EXPECT_EQ(received("vael2_start"), std::vector<std::string>{vael::start_frame(submission)});
}

}  // namespace
}  // namespace realtime
