// The stand-in's companion runs as the client follows them over the realtime socket: an answer
// streamed from the page, a command handed over claimed and ended by its receipt, and the ways a
// run goes wrong (a contract the service does not take, its error frame, an unreadable frame, a
// socket dropped part way, paced frames).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "api/vael/replies.h"
#include "realtime/tests/frames.h"
#include "realtime/tests/standin_fixture.h"
#include "testing/service/companion_area.h"
#include "testing/service/demo.h"
#include "testing/service/realtime_features.h"

namespace realtime {
namespace {

using namespace std::chrono_literals;
using testing_support::StandInTest;
using RunReader = testing_support::Reader<vael::VaelRun, vael::VaelDelivery>;
namespace companion = api::vael;
namespace run = api::vael::run;

// Reads kept JSON back into a typed record. A record that does not fit T adds a test failure
// carrying the reader's message and comes back as a default T, so the caller goes on instead of
// stopping; EXPECT is needed because ASSERT cannot be used in a function that returns a value.
template <typename T>
T read_record(std::string const& json)
{
    auto document = util::json::parse(json);
    EXPECT_TRUE(document) << json;
    auto read = api::json::read_buffered<T>(document->root());
    EXPECT_TRUE(read) << (read ? "" : read.error().message);
    return read ? std::move(*read) : T{};
}

// The sentences have 5, 12 and 2 words, which make the 19 that `answered` states, and the 12-word
// one is the longest sentence it quotes. Change this text and `answered` has to change with it.
constexpr char const* page_text = "Mara waited at the harbour. The tide came in, grey and slow, and Oskar did not come. She left.";

// Builds a submission in `act` mode about one page of project-1, the project whose canvas the
// cards test looks in. Tests vary only the run id, the request text and, for the contract cases,
// the protocol number.
companion::Submission submission(std::string id, std::string text, std::uint32_t protocol = 12)
{
    companion::Submission made{.id = std::move(id), .conversation_id = "conv-1", .text = std::move(text), .mode = companion::SubmissionMode::act};
    made.context.route = "/project/project-1/page/1";
    made.context.project_id = "project-1";
    companion::context::Document document;
    document.page_id = "page-1";
    document.revision = "rev-1";
    document.text = page_text;
    made.context.document = document;
    made.client_protocol = protocol;
    return made;
}

class VaelStandInRuns : public StandInTest {
public:
    // The base set-up comes first because the features are built on its service, and they are
    // installed on the socket before the channel starts so that they are in place for its traffic.
    void SetUp() override
    {
        StandInTest::SetUp();
        features.emplace(*service);
        features->install(socket());
        start_channel();
    }

    standin::CompanionArea& area() { return service->area<standin::CompanionArea>(); }

    // The run's frames until one that ends it (a final run state, an error frame) or the stream's end.
    static bool ended(std::vector<vael::VaelDelivery> const& items)
    {
        // Pumping asks this before the first frame has arrived, when there is no last item to look
        // at.
        if (items.empty()) {
            return false;
        }
        auto const* incoming = std::get_if<vael::Incoming>(&items.back());
        if (!incoming) {
            return true;  // the connection stops following a run it cannot read
        }
        if (std::holds_alternative<vael::Error>(*incoming)) {
            return true;
        }
        // An acceptance gives null here and so does not end a run, whatever state it carries. An
        // events frame ends it only when succeeded, failed or cancelled; a run in WaitingAction
        // counts as still going.
        auto const* events = std::get_if<vael::Events>(incoming);
        return events && vael::is_finished(events->run.state);
    }

    // The events of every frame delivered, read as the companion reads them.
    static std::vector<run::Event> events_of(std::vector<vael::VaelDelivery> const& items)
    {
        // Only acceptances and events frames carry events. Cancel notices, error frames and
        // connection errors add nothing, and the order of delivery is kept so that callers can
        // check sequences and positions.
        std::vector<run::Event> found;
        for (auto const& item : items) {
            auto const* incoming = std::get_if<vael::Incoming>(&item);
            std::vector<vael::RunEvent> const* events = nullptr;
            if (auto const* accepted = incoming ? std::get_if<vael::Accepted>(incoming) : nullptr) {
                events = &accepted->events;
            } else if (auto const* later = incoming ? std::get_if<vael::Events>(incoming) : nullptr) {
                events = &later->events;
            }
            // The conditional yields a temporary list, a copy of the frame's events or an empty
            // one, which the loop keeps alive until it is done.
            for (auto const& event : events ? *events : std::vector<vael::RunEvent>{}) {
                found.push_back(read_record<run::Event>(event.json));
            }
        }
        return found;
    }

    // Joins the text deltas in order, skipping those with `page` set, so the result can be
    // compared with the whole answer. A piece delivered twice or lost shows up as a difference.
    static std::string streamed(std::vector<run::Event> const& events)
    {
        std::string text;
        for (auto const& event : events) {
            if (auto const* delta = std::get_if<run::TextDelta>(&event.body); delta && !delta->page) {
                text += delta->text;
            }
        }
        return text;
    }

    // Empty until SetUp, since it needs the running service. As a member of the derived class it
    // is destroyed before the base's members.
    std::optional<standin::RealtimeFeatures> features;
};

// The full reply expected for `page_text`, compared both with the joined deltas and with the
// finished message.
constexpr char const* answered = "This page has **19 words**. Its longest sentence is \u201cThe tide came in, grey and slow, and Oskar did not come.\u201d";

TEST_F(VaelStandInRuns, AQuestionIsAnsweredFromThePageAndTheRunSucceeds)
{
    // Set before the run starts, so that the answer is split over several frames and the count of
    // deliveries below can show it.
    features->pace(3, 0ms);
    auto followed = realtime->start_vael_run(submission("run-1", "How many words?"));
    RunReader deliveries(background, followed);
    ASSERT_TRUE(dispatcher->pump_until([&] { return ended(deliveries.items()); }));

    auto const& first = std::get<vael::Incoming>(deliveries.items().front());
    ASSERT_TRUE(std::holds_alternative<vael::Accepted>(first));
    EXPECT_EQ(std::get<vael::Accepted>(first).run.state, vael::RunState::Running);
    EXPECT_FALSE(std::get<vael::Accepted>(first).claim);
    EXPECT_GT(deliveries.items().size(), 3u) << "the answer comes a few words a frame";

    auto const events = events_of(deliveries.items());
    // Three is the least the positions below need: the question first, the whole answer second to
    // last and the final state last. The deltas lie between.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::get<run::Message>(events.front().body).content, "How many words?");
    EXPECT_EQ(streamed(events), answered);
    EXPECT_EQ(std::get<run::Message>(events[events.size() - 2].body).content, answered);
    EXPECT_EQ(std::get<run::StateChange>(events.back().body).state, run::RunState::succeeded);
    // Sequence numbers must rise by exactly one across frame boundaries, so a gap, a repeat or a
    // swap fails. The starting number is left open.
    for (std::size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i].sequence, events[i - 1].sequence + 1);
    }
    // The area belongs to the running service, so its messages are read under the service's lock.
    auto guard = service->lock();
    ASSERT_EQ(area().messages.size(), 2u) << "the conversation's history keeps both messages";
    EXPECT_EQ(area().messages[1].role, run::Role::assistant);
}

TEST_F(VaelStandInRuns, ACommandComesClaimedAndItsReceiptEndsTheRunWithItsSummary)
{
    auto followed = realtime->start_vael_run(submission("run-2", "Make the text larger"));
    RunReader deliveries(background, followed);
    // Waits for the first delivery and not for `ended`: the run stops in WaitingAction until a
    // receipt arrives, so no final frame would come by itself.
    ASSERT_TRUE(dispatcher->pump_until([&] { return !deliveries.items().empty(); }));
    auto const& accepted = std::get<vael::Accepted>(std::get<vael::Incoming>(deliveries.items().front()));
    EXPECT_EQ(accepted.run.state, vael::RunState::WaitingAction);
    ASSERT_TRUE(accepted.claim);
    auto const action = read_record<run::Action>(accepted.claim->action);
    EXPECT_EQ(action.command.kind, companion::command::Kind::set_appearance);
    EXPECT_EQ(action.executor, run::Executor::client);

    // The receipt names the action by its id and proves the claim with its token; its summary is
    // the text expected back as the run's closing message.
    companion::ReceiptBody const body{accepted.claim->token,
                                      run::Receipt{action.id, run::Outcome::succeeded,
                                                   run::ActionResult{run::Stage::applied, "The text is larger now."}}};
    auto const saved = api::wait(client->post_vael_receipt("token-1", action.id, body));
    ASSERT_TRUE(saved) << saved.error().debug();
    ASSERT_EQ(saved->events.size(), 3u);
    EXPECT_EQ(std::get<run::Message>(saved->events[1].body).content, "The text is larger now.");
    EXPECT_EQ(std::get<run::StateChange>(saved->events[2].body).state, run::RunState::succeeded);
    ASSERT_TRUE(saved->run);
    EXPECT_EQ(saved->run->state, run::RunState::succeeded);

    // A second receipt for the claim is refused, and ends nothing twice.
    auto const again = api::wait(client->post_vael_receipt("token-1", action.id, body));
    EXPECT_FALSE(again);
}

TEST_F(VaelStandInRuns, CardsAskedForAreMadeByTheServiceAndNamedInTheResultThatEndsTheRun)
{
    auto followed = realtime->start_vael_run(submission("run-cards", "Make cards for Mara and Tollan."));
    RunReader deliveries(background, followed);
    ASSERT_TRUE(dispatcher->pump_until([&] { return !deliveries.items().empty(); }));
    auto const& accepted = std::get<vael::Accepted>(std::get<vael::Incoming>(deliveries.items().front()));
    EXPECT_EQ(accepted.run.state, vael::RunState::WaitingAction);
    EXPECT_FALSE(accepted.claim) << "the service carries the action out itself";
    auto const events = events_of(deliveries.items());
    // The action is the second event of the acceptance. `at` throws if the frame brought fewer,
    // which fails the test instead of reading past the end.
    auto const action = std::get<run::Action>(events.at(1).body);
    EXPECT_EQ(action.command.kind, companion::command::Kind::create_cards);
    EXPECT_EQ(action.executor, run::Executor::application);

    // With no claim there is no token to send back, so the client asks for the action by id, and
    // the receipt comes in the reply.
    auto const saved = api::wait(client->execute_vael_action("token-1", action.id));
    ASSERT_TRUE(saved) << saved.error().debug();
    auto const& result = saved->receipt.result;
    EXPECT_EQ(result.project_id, "project-1");
    ASSERT_EQ(result.card_ids.size(), 2u);
    EXPECT_EQ(result.summary, "Made cards for Mara and Tollan.");
    ASSERT_TRUE(saved->run);
    EXPECT_EQ(saved->run->state, run::RunState::succeeded);
    EXPECT_EQ(std::get<run::StateChange>(saved->events.back().body).state, run::RunState::succeeded);

    // Taken only once the reply is in, so that the lock is not held while the service is still
    // carrying out the action.
    auto guard = service->lock();
    auto const& cards = standin::demo::library_of(*service).canvases["project-1"].cards;
    std::vector<std::string> made;
    for (auto const& id : result.card_ids) {
        // Looks each card up by id in the order of the result, so the titles gathered follow
        // `card_ids` and not the order in which the canvas stores its cards.
        auto found = std::ranges::find_if(cards, [&](auto const& card) { return card["id"] == id; });
        ASSERT_NE(found, cards.end());
        made.push_back((*found)["title"]);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"Mara", "Tollan"})) << "in making order, as the writer named them";
}

TEST_F(VaelStandInRuns, EachScriptReachesTheFollowedRun)
{
    // With neither an error code nor `unreadable` set, a case expects the full answer. The first
    // two cases mark the limit: with 10 the highest accepted, 11 is refused and 10 is answered.
    struct Case {
        std::string name;
        std::function<void(VaelStandInRuns&)> script;
        std::uint32_t protocol;
        std::optional<std::string> error_code;  // the run ends on this error frame
        bool unreadable = false;                // the run ends on the unreadable frame, after its acceptance
    } const cases[] = {
        {"a contract above the highest accepted", [](VaelStandInRuns& t) { t.area().highest_protocol = 10; }, 11,
         "invalid_vael_request"},
        {"the highest accepted itself", [](VaelStandInRuns& t) { t.area().highest_protocol = 10; }, 10, std::nullopt},
        {"the family's error frame", [](VaelStandInRuns& t) { t.features->script_error("vael2_start"); }, 12, "generation_failed"},
        {"an unreadable frame", [](VaelStandInRuns& t) { t.features->script_unreadable("vael2_start"); }, 12, std::nullopt, true},
        {"paced frames", [](VaelStandInRuns& t) { t.features->pace(2, 5ms); }, 12, std::nullopt},
    };
    int number = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto guard = service->lock();
            // The service is shared by all the cases, so an earlier limit must be cleared: a
            // leftover 10 would refuse the later cases, which send 12.
            area().highest_protocol.reset();
        }
        features->pace(0, 0ms);
        {
            auto guard = service->lock();
            c.script(*this);
        }
        // Ids run from run-s1 to run-s5, so that no case starts a run under an id already used.
        auto followed = realtime->start_vael_run(submission(fmt::format("run-s{}", ++number), "How many words?", c.protocol));
        RunReader deliveries(background, followed);
        ASSERT_TRUE(dispatcher->pump_until([&] { return ended(deliveries.items()); }));
        // Judged before the last item is read as an Incoming below, because here the last item is
        // a RealtimeError and that `std::get` would throw.
        if (c.unreadable) {
            ASSERT_EQ(deliveries.items().size(), 2u);
            EXPECT_TRUE(std::holds_alternative<vael::Accepted>(std::get<vael::Incoming>(deliveries.items()[0])));
            EXPECT_EQ(std::get<RealtimeError>(deliveries.items()[1]).kind(), RealtimeError::Kind::Unreadable);
            continue;
        }
        auto const& last = std::get<vael::Incoming>(deliveries.items().back());
        if (c.error_code) {
            ASSERT_TRUE(std::holds_alternative<vael::Error>(last));
            EXPECT_EQ(std::get<vael::Error>(last).code, *c.error_code);
            continue;
        }
        EXPECT_EQ(streamed(events_of(deliveries.items())), answered);
    }
}

TEST_F(VaelStandInRuns, ARunCutPartWayIsResumedAfterItsLastEvent)
{
    features->pace(2, 0ms);
    features->script("vael2_start", standin::RealtimeFeatures::Failure::Drop);
    auto followed = realtime->start_vael_run(submission("run-3", "How many words?"));
    RunReader deliveries(background, followed);
    // The link comes back after its backoff, and the run is resumed on it.
    for (int second = 0; second < 10 && !ended(deliveries.items()); ++second) {
        // Each round moves the test's time on by a second and then pumps. The pump's result is not
        // checked, since an early round may well end before the run does; the assertion after the
        // loop decides.
        advance(1s);
        dispatcher->pump_until([&] { return ended(deliveries.items()); }, 1s);
    }
    ASSERT_TRUE(ended(deliveries.items()));
    // Shows that the client asked to resume the run; a full answer by itself would not tell that
    // from a run that was never cut.
    auto const resumes = frames_where([](std::string const& f) { return testing_support::type_of(f) == "vael2_resume"; });
    ASSERT_FALSE(resumes.empty());
    auto const events = events_of(deliveries.items());
    EXPECT_EQ(streamed(events), answered) << "nothing is lost or told twice";
    EXPECT_EQ(std::get<run::StateChange>(events.back().body).state, run::RunState::succeeded);
}

}  // namespace
}  // namespace realtime
