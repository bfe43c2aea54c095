// The companion's pane against the stand-in and a real store file: when it reads, the learning
// switch written over a fresh read of the preferences document, and the computer-use switches.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "storage/tests/temp_folder.h"
#include "testing/log/test_log.h"
#include "workspace/account/tests/signed_in_fixture.h"
#include "workspace/library/library.h"
#include "workspace/settings/vael/vael.h"

namespace workspace::settings::vael {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// Runs the pane against the base fixture's service and a store file in a temporary folder. A test
// calls open(), then refresh(), then waits for settled(); read() and update() dereference the
// pane, so they need open() first.
class VaelSettingsTest : public workspace::testing::SignedInTest {
protected:
    void SetUp() override
    {
        SignedInTest::SetUp();
        store.emplace(*storage::Store::open(folder / "orlith.sqlite"));
    }
    void TearDown() override
    {
        // The subscription goes before the pane it listens to, the pane before the library it was
        // given, and all three before the base fixture tears down. Left to the destructor, they
        // would outlive that teardown.
        subscription.reset();
        pane.reset();
        library.reset();
        SignedInTest::TearDown();
    }

    // Each call opens another LocalStore over the same store, so a test can read back what the
    // pane wrote through its own.
    local::LocalStore local() const { return local::LocalStore::open(*store); }

    // Swaps the service's document under its lock, without telling the pane, as a write from
    // another client would. With nullopt the account has no document.
    void set_document(std::optional<Json> document)
    {
        auto lock = service->lock();
        account_area().preferences = std::move(document);
    }

    // Makes a fresh pane on each call but keeps the first library. A store given in `with` reaches
    // only the pane; the library keeps the real one. Nothing is read here, and the returned
    // reference is to the member that the next open() overwrites.
    vorn::Entity<VaelSettings>& open(std::optional<local::LocalStore> with = std::nullopt)
    {
        if (!library) {
            library = cx->new_entity<library::Library>([&](vorn::Context<library::Library>& c) {
                return library::Library::create({local(), util::SharedString::from_static("user-writer")}, connect(), c);
            });
        }
        pane = cx->new_entity<VaelSettings>([&](vorn::Context<VaelSettings>& c) {
            return VaelSettings(Services{with ? *with : local(), connect(), std::nullopt, {}, *library, vorn::ScrollHandle()}, c);
        });
        // Assigning drops the subscription to the earlier pane. The events list is not cleared, so
        // it gathers events across panes until a test empties it.
        subscription = cx->update([&](vorn::App& app) {
            return app.subscribe<SettingsEvent>(*pane, [this](vorn::Entity<VaelSettings>, SettingsEvent const& event, vorn::App&) {
                events.push_back(event);
            });
        });
        return *pane;
    }

    // Returns by value, so no reference into the pane gets out.
    template <typename F>
    auto read(F f)
    {
        return cx->read_entity(*pane, [&](VaelSettings const& p, vorn::App&) { return f(p); });
    }
    template <typename F>
    void update(F f)
    {
        cx->update_entity(*pane, [&](VaelSettings& p, vorn::Context<VaelSettings>& c) { f(p, c); });
    }
    void refresh()
    {
        update([](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.refresh(c); });
    }
    Learns learns() { return read([](VaelSettings const& p) { return p.learns(); }); }
    // True once the learning setting has been read or has failed, no write of it is under way, the
    // computer-use switches are read and the asked list is no longer loading. Failed counts as
    // settled, which lets the tests of failed reads stop waiting. It is already true after a
    // refresh that reads nothing.
    bool settled()
    {
        return read([](VaelSettings const& p) {
            return p.learns() != Learns::Loading && !p.learns_saving() && p.uses_apps() != Allowed::NotRead &&
                   p.asked().state != Listed<api::vael::memory::Memory>::State::Loading;
        });
    }
    void press_learning(bool value)
    {
        update([&](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.set_learning(value, c); });
    }

    // Counts the requests over the whole test, not for one pane, so a test that opens several
    // panes compares against an earlier count.
    std::size_t reads() { return service->requests_to("GET", "/api/v1/me/preferences").size(); }
    std::vector<standin::RecordedRequest> patches() { return service->requests_to("PATCH", "/api/v1/me/preferences"); }

    // Members are destroyed in reverse order, so the store is gone before its folder is.
    storage::testing::TempFolder folder;
    std::optional<storage::Store> store;
    std::optional<vorn::Entity<library::Library>> library;
    std::optional<vorn::Entity<VaelSettings>> pane;
    std::optional<vorn::Subscription> subscription;
    std::vector<SettingsEvent> events;
};

TEST_F(VaelSettingsTest, NothingIsReadUntilShownAndShowingAgainSoonReadsNothing)
{
    open();
    cx->run_until_parked();
    EXPECT_EQ(reads(), 0u);
    // Loading also stands for a setting that nobody has asked for yet.
    EXPECT_EQ(learns(), Learns::Loading);

    struct Step {
        std::chrono::seconds after;
        std::size_t reads;
    };
    // Each step waits `after` past the step before it, then shows the pane.
    Step const steps[] = {{0s, 1}, {29s, 1}, {1s, 2}, {0s, 2}, {45s, 3}};
    for (Step const& step : steps) {
        SCOPED_TRACE(step.after.count());
        cx->advance_clock(step.after);
        refresh();
        // Waiting on the count as well matters, because settled() may still hold from the step
        // before.
        ASSERT_TRUE(run_until([&] { return settled() && reads() == step.reads; }));
    }
    // The wait above ends as soon as the count matches, so this gives a stray request time to turn
    // up.
    run_for(200ms);
    EXPECT_EQ(reads(), 3u) << "no read beyond the three";
}

TEST(VaelRefreshGate, OnlyAClockThatMovedOnThirtySecondsReadsAgain)
{
    // Ten hours leaves room for the case that sets the clock an hour back.
    runtime::Instant const read_at{std::chrono::hours(10)};
    struct Case {
        char const* name;
        std::optional<runtime::Instant> read_at;
        runtime::Instant now;
        bool due;
    };
    // The limit is inclusive: 29 s is too soon and 30 s is due. A clock that went back gives a
    // negative gap, which is not due; worked out unsigned, one second back would look like a very
    // long wait.
    Case const cases[] = {
        {"never read", std::nullopt, read_at, true},
        {"at once", read_at, read_at, false},
        {"29 s on", read_at, read_at + 29s, false},
        {"30 s on", read_at, read_at + 30s, true},
        {"an hour on", read_at, read_at + 1h, true},
        {"a clock a second behind", read_at, read_at - 1s, false},
        {"a clock an hour behind", read_at, read_at - 1h, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(refresh_due(c.read_at, c.now), c.due) << c.name;
    }
}

TEST_F(VaelSettingsTest, TheSwitchFollowsTheDocument)
{
    struct Case {
        char const* name;
        std::optional<Json> document;
        Learns learns;
    };
    // Only an explicit false turns learning off; a missing member and a missing document both read
    // as on.
    Case const cases[] = {
        {"off", Json{{"revision", 3}, {"ui_state", Json::object()}, {"vael_story_memory", false}}, Learns::Off},
        {"on", Json{{"revision", 3}, {"ui_state", Json::object()}, {"vael_story_memory", true}}, Learns::On},
        {"without the member", Json{{"revision", 3}, {"ui_state", Json::object()}}, Learns::On},
        {"no document", std::nullopt, Learns::On},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        set_document(c.document);
        // A new pane has never read, so the thirty-second wait doesn't hold back the next case.
        open();
        refresh();
        ASSERT_TRUE(run_until([&] { return settled(); }));
        EXPECT_EQ(learns(), c.learns);
    }
    EXPECT_EQ(service->requests_to("POST", "/api/v1/me/preferences/ensure").size(), 0u) << "a read never creates the document";
}

TEST_F(VaelSettingsTest, LearningIsWrittenOverAFreshReadAndCreatesAMissingDocument)
{
    set_document(std::nullopt);
    open();
    refresh();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    press_learning(false);
    EXPECT_EQ(read([](VaelSettings const& p) { return p.learns_saving(); }), false) << "shown at once";
    // This comes before the first write has finished, so it is dropped rather than queued: the
    // setting ends Off and a single PATCH is sent.
    press_learning(true);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(learns(), Learns::Off);
    EXPECT_EQ(service->requests_to("POST", "/api/v1/me/preferences/ensure").size(), 1u);
    auto sent = patches();
    ASSERT_EQ(sent.size(), 1u) << "a press during a write is ignored";
    auto const body = Json::parse(sent[0].body);
    // The first 15 characters are the brace, the quoted name and the colon. The check works
    // because Json is ordered_json, which keeps members as they were sent; plain nlohmann::json
    // would sort expected_revision to the front.
    EXPECT_EQ(body.dump().substr(0, 15), R"({"mutation_id":)");
    EXPECT_EQ(body["expected_revision"], 1);
    EXPECT_EQ(body["vael_story_memory"], false);
    // The write carries only what it changes, so it can't put back an old ui_state.
    EXPECT_FALSE(body.contains("ui_state"));

    // Another client writes meanwhile: the next write names its revision, not the one seen before.
    set_document(Json{{"revision", 8}, {"ui_state", Json{{"a", 1}}}, {"vael_story_memory", false}});
    press_learning(true);
    ASSERT_TRUE(run_until([&] { return settled(); }));
    sent = patches();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Json::parse(sent[1].body)["expected_revision"], 8);
    EXPECT_EQ(learns(), Learns::On);
}

TEST_F(VaelSettingsTest, AFailedWriteIsResentOnlyWhenTheServiceWasOutOfReach)
{
    auto refusal = [](std::uint16_t status) { return standin::Script::respond(standin::Reply::refusal(status, "x", "Refused.")); };
    struct Case {
        char const* name;
        std::vector<standin::Script> scripts;
        std::size_t patches;
        bool saved;
    };
    // A 409 is final after one PATCH. A 503 is sent once more, and a second one ends it. The drop
    // has only one script, so the resend gets the service's ordinary answer and is saved.
    Case const cases[] = {
        {"a stale revision", {refusal(409)}, 1, false},
        {"503 twice", {refusal(503), refusal(503)}, 2, false},
        {"a drop, then taken", {standin::Script::drop()}, 2, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        set_document(Json{{"revision", 2}, {"ui_state", Json::object()}, {"vael_story_memory", true}});
        open();
        refresh();
        ASSERT_TRUE(run_until([&] { return settled(); }));
        // The service's record runs on through the cases, so each case counts from here.
        auto const before = patches().size();
        for (auto const& script : c.scripts) {
            service->script("PATCH", "/api/v1/me/preferences", script);
        }
        press_learning(false);
        ASSERT_TRUE(run_until([&] { return settled(); }));
        auto const sent = patches();
        // This has to stop the test on a mismatch, since sent[before] below needs at least one new
        // request.
        ASSERT_EQ(sent.size() - before, c.patches);
        // The whole body is compared, mutation_id included, so a resend keeps the id of the first
        // try.
        EXPECT_EQ(sent.back().body, sent[before].body) << "a resend is the same write";
        // A write that fails leaves the switch at its old value, On, and raises the failure flag.
        EXPECT_EQ(learns(), c.saved ? Learns::Off : Learns::On);
        EXPECT_EQ(read([](VaelSettings const& p) { return p.learns_save_failed(); }), !c.saved);
    }
}

TEST_F(VaelSettingsTest, AFailedReadIsRetriedAndASaveProblemOutlastsIt)
{
    struct Case {
        char const* name;
        standin::Script script;
    };
    // Two refusals, a body cut off in the middle of its JSON and a lost connection must all end as
    // Failed.
    Case const cases[] = {
        {"503", standin::Script::respond(standin::Reply::refusal(503, "down", "Down."))},
        {"500", standin::Script::respond(standin::Reply::refusal(500, "internal", "Broken."))},
        {"garbage", standin::Script::respond(standin::Reply::json(200, "{\"preferences\": {\"revision\":"))},
        {"a drop", standin::Script::drop()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Queued before refresh() so that it meets the pane's first read. One scripted failure is
        // enough to reach Failed, so the read isn't resent by itself.
        service->script("GET", "/api/v1/me/preferences", c.script);
        refresh();
        ASSERT_TRUE(run_until([&] { return settled(); }));
        EXPECT_EQ(learns(), Learns::Failed);
        press_learning(false);
        EXPECT_FALSE(read([](VaelSettings const& p) { return p.learns_saving(); })) << "a failed setting takes no press";

        // The clock isn't moved on, so retry doesn't wait out the thirty seconds. The script is
        // used up and the second read succeeds.
        update([](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.retry(c); });
        EXPECT_EQ(learns(), Learns::Loading);
        ASSERT_TRUE(run_until([&] { return settled(); }));
        EXPECT_EQ(learns(), Learns::On);
        // The list is never cleared here, so this covers the earlier cases too.
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(VaelSettingsTest, TheStoryNotesChannelsFailuresInTheWritersWords)
{
    open();
    refresh();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    using Kind = realtime::RealtimeError::Kind;
    struct Case {
        realtime::RealtimeError error;
        char const* shown;
        std::size_t ended;
    };
    // A message from the service is shown word for word, while Closed and Unreadable share one
    // general sentence.
    Case const cases[] = {
        {realtime::RealtimeError(Kind::SessionEnded), "Your session has ended. Sign in again.", 1},
        {realtime::RealtimeError::service({"memory_busy", "Vael is tidying its notes.", std::nullopt}), "Vael is tidying its notes.", 0},
        {realtime::RealtimeError(Kind::Closed), "Vael's memory couldn't be reached just now. Try again.", 0},
        {realtime::RealtimeError(Kind::Unreadable), "Vael's memory couldn't be reached just now. Try again.", 0},
    };
    for (Case const& c : cases) {
        events.clear();
        std::string shown;
        update([&](VaelSettings& p, vorn::Context<VaelSettings>& cx) { shown = p.realtime_failed(c.error, cx); });
        EXPECT_EQ(shown, c.shown);
        // Nothing runs between the update and this check, so the event must have been delivered by
        // the time update returns.
        EXPECT_EQ(events.size(), c.ended) << "only the ended session is reported, once";
    }
}

TEST_F(VaelSettingsTest, ComputerUseIsOffUntilTheWriterTurnsItOnAndWritesKeepTheirOrder)
{
    // Stored before the pane reads, to show that text other than "on" counts as off.
    ASSERT_TRUE(local().keep_setting("desktop:vael-reads-files", "yes"));
    open();
    auto switch_apps = [&](bool on) {
        update([&](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.switch_computer_use(ComputerUseKind::Apps, on, c); });
    };
    switch_apps(true);
    EXPECT_EQ(read([](VaelSettings const& p) { return p.uses_apps(); }), Allowed::NotRead) << "not read: the press is ignored";
    refresh();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    EXPECT_EQ(read([](VaelSettings const& p) { return p.uses_apps(); }), Allowed::Off);
    EXPECT_EQ(read([](VaelSettings const& p) { return p.reads_files(); }), Allowed::Off) << "only \"on\" is on";

    // Three presses with no run between them leave their writes waiting together. Out of order,
    // the store could end at "off" while the switch shows On.
    switch_apps(true);
    switch_apps(false);
    switch_apps(true);
    EXPECT_EQ(read([](VaelSettings const& p) { return p.uses_apps(); }), Allowed::On);
    // Lets the waiting writes finish before the store is read.
    cx->run_until_parked();
    EXPECT_EQ(local().setting("desktop:vael-uses-apps").value(), "on") << "the last press decides";
}

// Turning a switch on asks what the system lets it reach: files ask whether the folders open and
// keep the answer; apps have nothing of the system's to ask, and turning a switch off asks nothing.
TEST_F(VaelSettingsTest, TurningAComputerUseSwitchOnAsksTheSystemForIt)
{
    open();
    refresh();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    auto press = [&](ComputerUseKind kind, bool on) {
        update([&](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.switch_computer_use(kind, on, c); });
        cx->run_until_parked();
    };
    press(ComputerUseKind::Apps, true);
    press(ComputerUseKind::Files, false);
    // The outer value() says the read worked; the empty optional inside says nothing was stored
    // under that name.
    EXPECT_EQ(local().setting("desktop:vael-folders-allowed").value(), std::nullopt);

    press(ComputerUseKind::Files, true);
    // The answer may come after press() has returned, so it is polled for.
    EXPECT_TRUE(run_until([&] { return local().setting("desktop:vael-folders-allowed").value().has_value(); }));
    EXPECT_EQ(local().setting("desktop:vael-folders-allowed").value(), "on");
    // Turning files on also tries Notes. A refusal there is only logged, and the folders' answer
    // is still kept as "on".
    EXPECT_TRUE(run_until([] { return !test_log::lines_holding({"this computer didn't let Orlith read Notes: "}).empty(); }));
}

TEST_F(VaelSettingsTest, AFailedComputerUseWriteShowsWhatIsInForce)
{
    // Only the pane gets the closed store. Its switches still settle, as Off, and a write to it
    // fails.
    open(local::LocalStore::closed(util::SharedString("no store here")));
    refresh();
    ASSERT_TRUE(run_until([&] { return settled(); }));
    update([](VaelSettings& p, vorn::Context<VaelSettings>& c) { p.switch_computer_use(ComputerUseKind::Files, true, c); });
    // Checked before anything has run, so this is the pressed value; once the write has failed,
    // the switch falls back to Off.
    EXPECT_EQ(read([](VaelSettings const& p) { return p.reads_files(); }), Allowed::On) << "the switch moves at once";
    cx->run_until_parked();
    EXPECT_EQ(read([](VaelSettings const& p) { return p.reads_files(); }), Allowed::Off);
}

}  // namespace
}  // namespace workspace::settings::vael
