#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/settings/saved_preferences.h"

// The preferences document against the stand-in: one read, then each change written over a fresh
// read with that read's revision.
namespace workspace::settings::saved_preferences {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// These are keys at the top level of ui_state. The documents below spell them out as literals, so
// the two have to agree.
constexpr std::string_view notices = "notificationPreferences";
constexpr std::string_view ai = "aiSettings";

// Events, requests and the stored document outlast a single change, so a test that loops over
// cases clears the events and the records itself.
class SavedPreferencesTest : public testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        // The seed carries a key that no test changes, zeta, ahead of the one they do change.
        set_document(Json{{"revision", 4}, {"ui_state", Json{{"zeta", Json{{"on", true}}}, {"notificationPreferences", Json{{"tasks", true}}}}}});
    }

    // With nullopt the account has no document at all, which differs from one whose ui_state is
    // empty.
    void set_document(std::optional<Json> document)
    {
        auto lock = service->lock();
        account_area().preferences = std::move(document);
    }

    // Returns a copy, so that the lock is not held while a test compares. Throws if the account
    // has no document.
    Json stored()
    {
        auto lock = service->lock();
        return account_area().preferences.value();
    }

    // The load starts before the subscription is taken, yet its events are still heard: the
    // ended-session test finds the load's SessionEnded first in the list.
    vorn::Entity<SavedPreferences> open(connection::Connection connection)
    {
        auto entity = cx->new_entity<SavedPreferences>([&](vorn::Context<SavedPreferences>& c) {
            SavedPreferences preferences(std::move(connection));
            preferences.load(c);
            return preferences;
        });
        // Assigning here drops the subscription of an entity opened earlier in the same test, so
        // `events` follows the newest one.
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<SavedPreferencesEvent>(entity, [this](vorn::Entity<SavedPreferences>, SavedPreferencesEvent const& event, vorn::App&) {
                events.push_back(event);
            });
        });
        return entity;
    }

    template <typename F>
    auto read(vorn::Entity<SavedPreferences> const& entity, F f)
    {
        return cx->read_entity(entity, [&](SavedPreferences const& p, vorn::App&) { return f(p); });
    }

    // Both halves count: no write is running and the load has ended. A failed load is idle as
    // well, so a test that needs a loaded document has to check for it.
    bool idle(vorn::Entity<SavedPreferences> const& entity)
    {
        return read(entity, [](SavedPreferences const& p) { return !p.running() && !std::holds_alternative<Loading>(p.document()); });
    }

    // Queues a change that sets `key` to `value` whatever it held.
    void queue(vorn::Entity<SavedPreferences> const& entity, std::string_view key, std::optional<std::string> value)
    {
        cx->update_entity(entity, [&](SavedPreferences& p, vorn::Context<SavedPreferences>& c) {
            // `value` is captured by copy because the change is applied later, after queue() has
            // returned.
            p.queue_change(key, [value](std::optional<std::string_view>) { return value; }, c);
        });
    }

    // Keeps the order of emission, so written()[0] belongs to the change that was queued first.
    std::vector<Written> written() const
    {
        std::vector<Written> found;
        for (auto const& event : events) {
            if (auto const* w = std::get_if<Written>(&event)) {
                found.push_back(*w);
            }
        }
        return found;
    }

    // Counts repeated sendings too, not just one request for each change.
    std::vector<standin::RecordedRequest> patches() { return service->requests_to("PATCH", "/api/v1/me/preferences"); }

    std::vector<SavedPreferencesEvent> events;
    std::optional<vorn::Subscription> subscription;
};

TEST_F(SavedPreferencesTest, AChangeIsAppliedToAFreshReadAndOtherKeysKeepTheirPlace)
{
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    EXPECT_EQ(read(preferences, [](SavedPreferences const& p) { return std::string(p.value(notices).value()); }), R"({"tasks":true})");

    // Another client writes meanwhile: the change goes over its document, not the one read first.
    set_document(Json{{"revision", 9}, {"ui_state", Json{{"zeta", 1}, {"notificationPreferences", Json{{"tasks", true}}}, {"other", "x"}}}});
    std::optional<std::string> seen;
    cx->update_entity(preferences, [&](SavedPreferences& p, vorn::Context<SavedPreferences>& c) {
        // `seen` is captured by reference and filled when the change is applied, so it must stay
        // alive until the wait below has ended.
        p.queue_change(notices, [&seen](std::optional<std::string_view> held) {
            seen = held ? std::optional<std::string>(*held) : std::nullopt;
            return std::optional<std::string>(R"({"tasks":false,"sidebar-updates":true})");
        }, c);
    });
    // Queued without waiting for the first change, so the two have to be written one after the
    // other.
    queue(preferences, ai, R"({"modelId":"m"})");
    ASSERT_TRUE(run_until([&] { return written().size() == 2; }));
    // Both documents hold this same value, so it does not tell them apart. The revision does: 9 is
    // the newer document's, 4 the one loaded first.
    EXPECT_EQ(seen, R"({"tasks":true})");

    auto const sent = patches();
    ASSERT_EQ(sent.size(), 2u);
    for (auto const& request : sent) {
        EXPECT_TRUE(request.header("Authorization").value_or("").starts_with("Bearer ")) << "every write is signed";
    }
    auto const first = Json::parse(sent[0].body);
    EXPECT_EQ(first["mutation_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(first["expected_revision"], 9);
    // Compared as text because the order of keys matters. Json keeps insertion order, so the
    // changed key must still stand between zeta and other, though sorting would put zeta last.
    EXPECT_EQ(first["ui_state"].dump(), R"({"zeta":1,"notificationPreferences":{"tasks":false,"sidebar-updates":true},"other":"x"})");
    auto const second = Json::parse(sent[1].body);
    // The first write was made against revision 9 and raised it to 10, which the second change's
    // own read then finds.
    EXPECT_EQ(second["expected_revision"], 10) << "each write reads afresh";
    EXPECT_NE(second["mutation_id"], first["mutation_id"]);
    // A key the document did not have goes to the end, after the first change's result.
    EXPECT_EQ(second["ui_state"].dump(),
              R"({"zeta":1,"notificationPreferences":{"tasks":false,"sidebar-updates":true},"other":"x","aiSettings":{"modelId":"m"}})");
    EXPECT_TRUE(written()[0].saved && written()[1].saved);
    EXPECT_EQ(written()[0].key, notices);
    // The entity's own copy holds the written value without another load.
    EXPECT_EQ(read(preferences, [](SavedPreferences const& p) { return std::string(p.value(ai).value()); }), R"({"modelId":"m"})");
}

TEST_F(SavedPreferencesTest, WithoutADocumentTheReadIsEmptyAndTheFirstWriteEnsuresOne)
{
    set_document(std::nullopt);
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    // A missing document counts as loaded and empty, not as a failed read.
    EXPECT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::get<Loaded>(p.document()).ui_state.empty(); }));
    EXPECT_TRUE(service->requests_to("POST", "/api/v1/me/preferences/ensure").empty()) << "reading makes no document";

    queue(preferences, notices, R"({"tasks":false})");
    ASSERT_TRUE(run_until([&] { return written().size() == 1; }));
    EXPECT_EQ(service->requests_to("POST", "/api/v1/me/preferences/ensure").size(), 1u);
    // Takes the revision from the request rather than fixing a number: whatever ensure gave the
    // new document, the write expects it and leaves the stored one a single step higher.
    auto const ensured_revision = Json::parse(patches().at(0).body)["expected_revision"];
    EXPECT_EQ(stored()["revision"].get<std::uint64_t>(), ensured_revision.get<std::uint64_t>() + 1);
    EXPECT_TRUE(written()[0].saved);
}

TEST_F(SavedPreferencesTest, AChangeQueuedDuringTheLoadIsWrittenAfterItEvenAfterAFailedLoad)
{
    for (bool load_fails : {false, true}) {
        SCOPED_TRACE(load_fails);
        // Both passes run on one fixture, so what the first recorded must go, or the counts below
        // would include it.
        events.clear();
        service->clear_records();
        // The 30 ms delay keeps the load running while the change is queued. The script answers
        // only that one request; the write's own read gets the stored document.
        service->script("GET", "/api/v1/me/preferences",
                        load_fails ? standin::Script::respond(standin::Reply::refusal(503, "down", "Down."), 30ms)
                                   : standin::Script::respond(standin::Reply::json(200, R"({"preferences":{"revision":4,"ui_state":{}}})"), 30ms));
        auto const preferences = open(connect());
        queue(preferences, notices, R"({"tasks":false})");
        // Makes sure the change really was queued during the load, without which the rest would
        // prove nothing.
        EXPECT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::holds_alternative<Loading>(p.document()); }));
        ASSERT_TRUE(run_until([&] { return written().size() == 1 && idle(preferences); }));
        EXPECT_TRUE(written()[0].saved);
        EXPECT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::holds_alternative<Loaded>(p.document()); }))
            << "a write that went through ends a failed read";
        EXPECT_EQ(service->requests_to("GET", "/api/v1/me/preferences").size(), 2u) << "the load's, then the write's own";
    }
}

TEST_F(SavedPreferencesTest, OnlyALossOrAServerFailureIsSentAgainAndOnlyOnce)
{
    auto refusal = [](std::uint16_t status) { return standin::Script::respond(standin::Reply::refusal(status, "x", "Refused.")); };
    // `scripts` are the answers to the first change's PATCH in turn, and `sendings` is how many
    // times that change should go out.
    struct Case {
        std::string_view name;
        std::vector<standin::Script> scripts;
        std::size_t sendings;
        bool saved;
    };
    // With one 503 the second sending meets the normal service and is saved; with two, both
    // sendings are used up and the change ends unsaved. A 200 whose body cannot be parsed is not
    // sent again.
    std::vector<Case> const cases{
        {"409 is final", {refusal(409)}, 1, false},
        {"422 is final", {refusal(422)}, 1, false},
        {"503 once", {refusal(503)}, 2, true},
        {"503 twice", {refusal(503), refusal(503)}, 2, false},
        {"a drop once", {standin::Script::drop()}, 2, true},
        {"garbage", {standin::Script::respond(standin::Reply::json(200, "not json"))}, 1, false},
    };
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        service->clear_records();
        auto const before = stored();
        for (auto const& script : c.scripts) {
            service->script("PATCH", "/api/v1/me/preferences", script);
        }
        queue(preferences, notices, R"({"tasks":false})");
        // A second change behind the one under test shows that a failure does not hold up the
        // queue.
        queue(preferences, "next", "1");
        ASSERT_TRUE(run_until([&] { return written().size() == 2; }));
        auto const sent = patches();
        // The extra one is the change to "next": a single 503 gives 2 + 1 = 3 requests.
        ASSERT_EQ(sent.size(), c.sendings + 1) << "and the next change is written all the same";
        if (c.sendings == 2) {
            // Repeating the body exactly means the second sending makes no fresh read and takes no
            // new mutation id.
            EXPECT_EQ(sent[0].body, sent[1].body) << "the same mutation id and revision";
        }
        EXPECT_EQ(written()[0].saved, c.saved);
        EXPECT_TRUE(written()[1].saved);
        if (!c.saved) {
            EXPECT_EQ(stored()["ui_state"]["notificationPreferences"], before["ui_state"]["notificationPreferences"]);
        }
    }
}

TEST_F(SavedPreferencesTest, AChangeThatCannotReadItsValueSendsNothing)
{
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    // A change that returns nullopt gives up: it neither removes the key nor writes a null.
    queue(preferences, notices, std::nullopt);
    // Written is emitted even though nothing was sent, so whoever queued the change still learns
    // that it has ended.
    ASSERT_TRUE(run_until([&] { return written().size() == 1; }));
    EXPECT_FALSE(written()[0].saved);
    EXPECT_TRUE(patches().empty());
    EXPECT_TRUE(logged("workspace::settings::saved_preferences", util::log::Level::warn,
                       "the saved notificationPreferences could not be read, so it was left alone"));
}

TEST_F(SavedPreferencesTest, RetryReadsAgainOnlyAfterAFailedReadWithNothingRunning)
{
    // One drop is enough to fail the load: unlike a PATCH, a lost read is not sent again on its
    // own.
    service->script("GET", "/api/v1/me/preferences", standin::Script::drop());
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    ASSERT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::holds_alternative<Failed>(p.document()); }));
    EXPECT_TRUE(logged("workspace::settings::saved_preferences", util::log::Level::warn,
                       "the saved preferences could not be read: Orlith could not be reached"));

    auto retry = [&] {
        cx->update_entity(preferences, [](SavedPreferences& p, vorn::Context<SavedPreferences>& c) { p.retry(c); });
    };
    retry();
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    EXPECT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::holds_alternative<Loaded>(p.document()); }));
    retry();
    // Checked without running the loop in between, so a read started by this retry would still be
    // under way.
    EXPECT_FALSE(read(preferences, [](SavedPreferences const& p) { return p.running(); })) << "a read document is not read again";
    // One for the dropped load and one for the first retry; the second retry adds none.
    EXPECT_EQ(service->requests_to("GET", "/api/v1/me/preferences").size(), 2u);
}

// A pane whose key is unreadable in a loaded document asks for a newer one: retry would not read.
TEST_F(SavedPreferencesTest, ReloadReadsALoadedDocumentAgain)
{
    // The document itself loads, but its aiSettings is null.
    set_document(Json{{"revision", 4}, {"ui_state", Json{{"aiSettings", nullptr}}}});
    auto const preferences = open(connect());
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    set_document(Json{{"revision", 5}, {"ui_state", Json{{"aiSettings", Json::object()}}}});
    cx->update_entity(preferences, [](SavedPreferences& p, vorn::Context<SavedPreferences>& c) {
        // Called twice in a row: the second call finds the first one's read running and starts no
        // other.
        p.reload(c);
        p.reload(c);
    });
    // A reload puts the document back to Loading at once, so the old values are not available
    // while it runs.
    EXPECT_TRUE(read(preferences, [](SavedPreferences const& p) { return std::holds_alternative<Loading>(p.document()); }));
    ASSERT_TRUE(run_until([&] { return idle(preferences); }));
    EXPECT_EQ(read(preferences, [](SavedPreferences const& p) { return std::string(p.value(ai).value()); }), "{}");
    EXPECT_EQ(service->requests_to("GET", "/api/v1/me/preferences").size(), 2u) << "one reload while one runs";
}

TEST_F(SavedPreferencesTest, AnEndedSessionIsReportedBeforeTheChangeEnds)
{
    auto session = auth::testing_support::wait(firebase->sign_in_with_password("writer@example.com", "correct horse 1")).value();
    {
        auto lock = service->lock();
        area().refresh_tokens.clear();
    }
    connection::Connection ended(api::Client::create(*http, *api::Url::parse(service->https_base())).value(),
                                 auth::SignedIn::kept(*firebase, {session.user_id, std::nullopt, session.refresh_token}), std::nullopt);
    auto const preferences = open(std::move(ended));
    // Queued while the load has yet to end, so the load and the write each meet the ended session.
    queue(preferences, notices, R"({"tasks":false})");
    ASSERT_TRUE(run_until([&] { return written().size() == 1; }));
    // The load's SessionEnded, the write's SessionEnded and the write's Written, in that order.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<SessionEnded>(events[0])) << "the load's";
    EXPECT_TRUE(std::holds_alternative<SessionEnded>(events[1])) << "the write's, before its end";
    EXPECT_FALSE(written()[0].saved);
    // The session is found ended before a request is signed, so neither read reaches the service.
    EXPECT_TRUE(service->requests_to("GET", "/api/v1/me/preferences").empty());
}

}  // namespace
}  // namespace workspace::settings::saved_preferences
