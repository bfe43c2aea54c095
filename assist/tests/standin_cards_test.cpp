// Both cards against the stand-in's realtime assistant, over the real channel: the answers and
// versions are the assistant's, derived by rule from what each card sent.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/client.h"
#include "api/tests/fixed_token.h"
#include "assist/ask/ask_card.h"
#include "assist/rewrite/card.h"
#include "editor/tests/notation.h"
#include "editor/tests/view_fixture.h"
#include "realtime/endpoint.h"
#include "realtime/tests/frames.h"
#include "runtime/clock.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "testing/service/service.h"
#include "util/utf8.h"

namespace assist {
namespace {

// The square brackets mark the selection and are not part of the text: parsing gives the document
// plus an anchor and a head. The requests below therefore carry `the sea` without brackets.
constexpr std::string_view page =
    "<p>Ilse Marrow was eleven the first time she saw [the sea], and she hated it on sight.</p>"
    "<p>Ships rode at anchor in rows.</p>";

// A whole client wired to a local service. Members are destroyed in reverse order, so the channel
// and the assistant go before the view, and the view before the sockets and the service it talks
// to. Keep that order when adding a member. The optionals are there because their values can only
// be built in the constructor's body, each from the ones before it.
struct StandInCards {
    std::unique_ptr<standin::Service> service = standin::Service::start();
    std::optional<standin::RealtimeFeatures> features;
    std::optional<api::IoRuntime> io;
    std::optional<api::HttpClient> http;
    std::optional<api::WebSocketClient> sockets;
    std::optional<api::Client> client;
    std::optional<realtime::Endpoint> endpoint;
    editor::testing::ViewFixture view;
    std::optional<Assistant> assistant;
    vorn::Task<void> channel;

    // The view needs its document in the initialiser list; the selection is set later, from a
    // second parse of the same notation.
    explicit StandInCards(std::string_view notation) : view(editor::notation::parse(notation).doc)
    {
        features.emplace(*service);
        // The features are installed on the realtime endpoint before a client exists, so no
        // request can arrive ahead of them.
        features->install(service->area<standin::RealtimeArea>().endpoint());
        io = api::IoRuntime::start();
        http = api::http_client_builder().value().build(*io).value();
        sockets = api::websocket_client_builder().value().build(*io).value();
        client = api::Client::create(*http, *api::Url::parse(service->https_base())).value();
        // The first colon in the origin is the one after the scheme. Cutting there and putting
        // `wss` in front swaps the scheme and keeps the host and port, and the realtime path is
        // added at the end.
        std::string const origin = service->https_origin();
        endpoint = realtime::Endpoint::create(*client, *sockets, "wss" + origin.substr(origin.find(':')) + standin::realtime_path).value();
        editor::notation::Page const parsed = editor::notation::parse(notation);
        view.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(parsed.anchor, parsed.head, cx); });
        // The application's dispatcher outlives the channel, which is dropped first.
        std::shared_ptr<runtime::PlatformDispatcher> dispatcher(std::shared_ptr<void>(), &view.cx.dispatcher());
        // The dispatcher pointer is an alias built on an empty `shared_ptr`: it points at the
        // view's dispatcher but owns nothing. The clock made from it must therefore not be used
        // once the view is gone.
        auto started = realtime::Realtime::create(*endpoint, std::make_shared<api::testing_support::FixedToken>(std::string("token-1")),
                                                  runtime::dispatcher_clock(dispatcher));
        auto host = view.cx.new_entity<host::AssistHost>([](auto&) { return host::AssistHost{}; });
        assistant.emplace(Assistant{"project-salt-road", "page-salt-road-1", std::move(started.realtime), host, 0});
        // `create` hands back two parts, the handle that went to the assistant and the task that
        // runs the channel. The task is spawned in the background and kept in `channel`.
        channel = view.cx.update([&](vorn::App& app) { return app.background_executor().spawn(std::move(started.task)); });
    }
    // Takes the client side down while the view still exists: the editor lets go of its passage,
    // then the assistant is dropped, then the channel. The last step runs what those drops left
    // queued. It also runs when an ASSERT leaves a test early.
    ~StandInCards()
    {
        view.update([](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.release_passage(cx); });
        assistant.reset();
        channel = vorn::Task<void>();
        view.cx.run_until_parked();
    }

    // Reads from the service's side, so it shows the frames that really arrived and not what a
    // card meant to send.
    std::vector<nlohmann::json> received(std::string_view type)
    {
        return service->area<standin::RealtimeArea>().endpoint().received_of(type);
    }
};

// Asks one question, then a second in the same card, and checks on the service's side what each
// request carried.
TEST(StandInCards, AnAskIsAnsweredByTheAssistantAndAFollowUpCarriesItsHistory)
{
    StandInCards s(page);
    auto card = s.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return ask::AskCard::start(s.view.editor, s.assistant->clone(), "How many words does this page count?", std::nullopt,
                                   window, app);
    });
    ASSERT_TRUE(card);
    // Returns a copy of the turns, so each call gives the state at that moment and no reference
    // into the card is kept.
    auto turns = [&] {
        return s.view.cx.update([&](vorn::App& app) { return card->upgrade()->read(app).turns(); });
    };
    // The emptiness check must come first, as `back()` on an empty vector is undefined.
    auto settled = [&] { return !turns().empty() && !ask::in_flight(turns().back().status); };
    ASSERT_TRUE(s.view.cx.run_until(settled));
    // A failure here prints the answer text along with the status.
    ASSERT_EQ(turns()[0].status, ask::Status(ask::statuses::Answered{})) << turns()[0].answer;
    EXPECT_FALSE(util::utf8::trim_white_space(turns()[0].answer).empty());
    auto requests = s.received("chat_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["intent"], "ask");
    // The selection travels as a context item, and the paragraph around it as labelled context.
    // The page's second paragraph is in neither.
    EXPECT_EQ(requests[0]["context_items"][0]["text"], "the sea");
    EXPECT_EQ(requests[0]["context"],
              "[Surrounding paragraph]\nIlse Marrow was eleven the first time she saw the sea, and she hated it on sight.");
    s.view.draw();

    s.view.cx.update([&](vorn::App& app) {
        (void)card->update(app, [](ask::AskCard& c, vorn::Context<ask::AskCard>& cx) {
            // The card owns the follow-up and the follow-up owns its field, so the update goes
            // through both. The text has to be set before `submit`, which sends what the field
            // holds.
            c.follow_up().update(cx, [](result_card::FollowUp& f, vorn::Context<result_card::FollowUp>& cx) {
                f.field().update(cx, [](ui::text_field::TextField& field, auto& cx) { field.set_text("And the longest sentence?", cx); });
                f.submit(cx);
            });
        });
    });
    // The size is checked as well as the status: until the second turn is added, `back()` is still
    // the first, answered turn, and the wait would end at once.
    ASSERT_TRUE(s.view.cx.run_until([&] { return turns().size() == 2 && !ask::in_flight(turns().back().status); }));
    EXPECT_EQ(turns()[1].status, ask::Status(ask::statuses::Answered{}));
    requests = s.received("chat_request");
    ASSERT_EQ(requests.size(), 2u);
    // The history is the first question and its answer, two entries; the question being asked is
    // not among them.
    EXPECT_EQ(requests[1]["history"].size(), 2u);
    EXPECT_EQ(requests[1]["history"][1]["content"], turns()[0].answer);
}

// Follows a rewrite card from its first version to three, then applies one to the page.
TEST(StandInCards, ARewriteTightensByRuleGrowsToThreeVersionsAndIsApplied)
{
    StandInCards s("<p>The sea was [very calm, and it was really quiet.]</p>");
    auto card = s.view.with_window([&](vorn::Window& window, vorn::App& app) {
        return rewrite::card::RewriteCard::start(s.view.editor, s.assistant->clone(),
                                                 rewrite::card::asks::Preset{rewrite::Rewrite::Tighten, std::nullopt},
                                                 std::nullopt, window, app);
    });
    ASSERT_TRUE(card);
    // Copies the versions and the generating flag in one read, so the two belong to the same
    // moment.
    auto state = [&] {
        return s.view.cx.update([&](vorn::App& app) {
            auto const& c = card->upgrade()->read(app);
            return std::pair(c.versions(), c.generating());
        });
    };
    ASSERT_TRUE(s.view.cx.run_until([&] { return !state().second; }));
    ASSERT_EQ(state().first.size(), 1u);
    // The preset drops `very` and `really` and leaves the rest of the selection as it was.
    EXPECT_EQ(state().first[0].text, "calm, and it was quiet.");
    s.view.draw();

    s.view.cx.update([&](vorn::App& app) {
        (void)card->update(app, [](rewrite::card::RewriteCard& c, auto& cx) { c.add_versions(cx); });
    });
    ASSERT_TRUE(s.view.cx.run_until([&] { return !state().second; }));
    auto const versions = state().first;
    // One version was there and two were added.
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[1].number, 2u);
    EXPECT_EQ(versions[2].number, 3u);
    auto requests = s.received("rewrite_request");
    ASSERT_EQ(requests.size(), 2u);
    // The second request asks only for the versions still wanted and says where numbering goes on:
    // two of them, starting at 2, hence the numbers 2 and 3 above.
    EXPECT_EQ(requests[1]["num_versions"], 2);
    EXPECT_EQ(requests[1]["start_version"], 2);
    s.view.draw();

    s.view.with_window([&](vorn::Window& window, vorn::App& app) {
        (void)card->update(app, [&](rewrite::card::RewriteCard& c, auto& cx) {
            // Picks the first version by index, whose text was checked above, so the page after
            // `apply` can be predicted.
            c.select(0, cx);
            c.apply(window, cx);
        });
    });
    s.view.cx.run_until_parked();
    // Only the selected part is replaced; `The sea was ` before it is untouched.
    EXPECT_EQ(editor::notation::print(s.view.read().document()), "<p>The sea was calm, and it was quiet.</p>");
    // Applying ends the card: the weak handle no longer finds it.
    EXPECT_FALSE(card->upgrade());
}

}  // namespace
}  // namespace assist
