// The companion entity over a real store: the settings it reads at construction, keeping the
// conversation, the receipts it hands its host, and what the dock shows against the field's
// cancel and Escape.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "util/log_capture.h"
#include "vorn/window/window.h"
#include "workspace/vael/tests/vael_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael {
namespace {

using api::vael::ConversationId;

// The plain lower-case spelling. The settings test keeps this same id in braces and capitals and
// expects this text back, so the two literals must change together.
constexpr char const* an_id = "5f0c1a2b-3c4d-4e5f-8a6b-7c8d9e0f1a2b";

class VaelTest : public fixture::VaelEntityTest {
protected:
    // ASSERT_TRUE returns from this helper alone; a failed write is reported, but the calling test
    // goes on.
    void keep(std::string_view key, std::string value) { ASSERT_TRUE(local().keep_setting(std::string(key), std::move(value))); }
    // Each call opens a LocalStore over the fixture's one store, so it sees what the companion has
    // written since the last call.
    std::optional<std::string> kept(std::string_view key) { return local().setting(key).value(); }
    // The key carries the signed-in user's id, so it can be built only once `connection` holds a
    // value.
    std::string conversation_key() { return fmt::format("vael-conversation-v2:{}", user_id()); }
    // Dereferences `connection` without a check: call make() first, or emplace a connection as the
    // settings test does.
    std::string user_id() { return cx->update([&](vorn::App&) { return connection->signed_in().user_id(); }); }
};

// Every row writes its settings first and makes its own companion afterwards, since a value kept
// after construction would not be what this test is about.
TEST_F(VaelTest, SettingsKeptOnThisComputer)
{
    // An empty optional among the inputs means the key is absent from the store, which differs
    // from keeping an empty text. `kept_id` and the fields after it are what the companion must
    // hold once made.
    struct Case {
        char const* name;
        std::optional<std::string> conversation;
        std::optional<std::string> quiet;
        std::optional<std::string> on_top;
        std::optional<std::string> kept_id;
        std::vector<std::string> kept_quiet;
        bool stays_on_top;
        char const* warning;  // the target of the one warning logged
    };
    // A value that can't be read falls back to the default and warns: "last-week" gives no
    // conversation, and [1,2] gives an empty quiet list. The on-top setting is matched exactly:
    // "off" turns it off, while "Off" leaves it on without a warning.
    Case const cases[] = {
        {"nothing kept", {}, {}, {}, {}, {}, true, nullptr},
        {"everything kept", std::string("{5F0C1A2B-3C4D-4E5F-8A6B-7C8D9E0F1A2B}"), R"(["pace","echo"])", "off", an_id,
         {"pace", "echo"}, false, nullptr},
        {"a conversation that is not one", "last-week", {}, {}, {}, {}, true, "workspace::vael"},
        {"quiet notices that are numbers", {}, "[1,2]", {}, {}, {}, true, "workspace::vael::follow"},
        {"a capital Off stays on top", {}, {}, "Off", {}, {}, true, nullptr},
    };
    for (auto const& c : cases) {
        // Needed before the keys are built, as conversation_key() asks the connection for the user
        // id. make() then replaces this connection with one of its own, and the row still works
        // because both sign in the same user.
        connection.emplace(connect());
        for (auto const& [key, value] : {std::pair{conversation_key(), c.conversation}, std::pair{std::string("orlith.vael-quiet"), c.quiet},
                                         std::pair{std::string("desktop:vael-stays-on-top"), c.on_top}}) {
            if (value) {
                keep(key, *value);
            } else {
                // The rows share one store. Without this, the third row would still find the quiet
                // list and the "off" that the second row kept.
                ASSERT_TRUE(local().forget_setting(key));
            }
        }
        // Cleared after the settings are written, so that the records read below begin with the
        // companion's construction.
        util::log::capture::clear();
        make();
        auto const id = read([](Vael const& v) { return VaelTestView::of(v).kept_conversation.id; });
        EXPECT_EQ(id ? std::optional(id->text) : std::nullopt, c.kept_id ? std::optional<std::string>(c.kept_id) : std::nullopt) << c.name;
        // An id read from the store starts unconfirmed, even a well-formed one; keep_conversation
        // is what confirms it, as the next test shows.
        EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).kept_conversation.confirmed; })) << c.name;
        EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).quiet; }), c.kept_quiet) << c.name;
        EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).stays_on_top; }), c.stays_on_top) << c.name;
        auto const records = util::log::capture::records();
        bool const warned = std::ranges::any_of(records, [&](auto const& r) {
            return r.level == util::log::Level::warn && c.warning && r.target == c.warning;
        });
        EXPECT_EQ(warned, c.warning != nullptr) << c.name;
        // Lets go of this row's companion before the next row replaces the connection it was made
        // with.
        vael.reset();
    }
}

TEST_F(VaelTest, KeepingTheConversationWritesOnlyANewId)
{
    // Nothing is kept under the conversation key yet, so the companion starts without an id and
    // the first keep_conversation has a new one to write.
    make();
    auto const id = ConversationId{{an_id}};
    update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.keep_conversation(id, c); });
    EXPECT_EQ(kept(conversation_key()), an_id);
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).kept_conversation.confirmed; }));

    // Kept again: confirmed, and nothing written over what another window wrote meanwhile.
    keep(conversation_key(), "written elsewhere");
    // `confirmed` is lowered by hand so that the second call has something to raise. The id equals
    // the one already held, so the call must confirm it and skip the write; a write would replace
    // "written elsewhere" with the id.
    update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).kept_conversation.confirmed = false;
        v.keep_conversation(id, c);
    });
    EXPECT_EQ(kept(conversation_key()), "written elsewhere");
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).kept_conversation.confirmed; }));
}

// The workspace reads again after each receipt of the followed turn, told which actions the
// service carried out itself (their page change the open editor has not seen); with no turn
// followed nothing is read again.
TEST_F(VaelTest, ReceiptsGoToTheHostMarkedByWhoCarriedTheActionOut)
{
    make();
    namespace run = api::vael::run;
    // The executor is stored on the action and not on the receipt, so the companion has to look
    // each receipt's action up in the turn to learn who carried it out.
    auto action = [](std::string id, run::Executor executor) {
        run::Action made;
        made.id = api::vael::ActionId{std::move(id)};
        made.executor = executor;
        return made;
    };
    auto receipt = [](std::string id) {
        return run::Receipt{api::vael::ActionId{std::move(id)}, run::Outcome::succeeded, run::ActionResult::nothing("Done.")};
    };
    update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        // No turn is followed yet, so this receipt must be dropped. The exact list at the end
        // proves it: a fourth entry, a leading "a1", would fail the comparison.
        v.refresh_for({receipt("a1")}, c);
        auto& turn = VaelTestView::of(v).turn.emplace("t1", api::vael::SubmissionMode::act);
        // The client's "a1" must reach the host as false and the application's "a2" as true. The
        // receipts come in another order than these actions, which shows that the host is told in
        // receipt order.
        turn.actions = {action("a1", run::Executor::client), action("a2", run::Executor::application)};
        // "a3" is not one of the turn's actions: the desktop is not told it ran on the service.
        v.refresh_for({receipt("a2"), receipt("a1"), receipt("a3")}, c);
    });
    // Reduced to pairs of id and mark, so that one comparison covers the count, the order and the
    // marks together.
    std::vector<std::pair<std::string, bool>> refreshed;
    for (auto const& r : host->refreshed) {
        refreshed.emplace_back(r.action_id, r.service_side);
    }
    EXPECT_EQ(refreshed, (std::vector<std::pair<std::string, bool>>{{"a2", true}, {"a1", false}, {"a3", false}}));
}

TEST_F(VaelTest, TheMessageField)
{
    make();
    // Takes the field's handle out of the companion first; the text area is an entity of its own
    // and is read separately below.
    auto const field = read([](Vael const& v) { return VaelTestView::of(v).message_field; });
    // The label and placeholder are copied into strings, so the tuple holds no view into the field
    // after the read ends.
    auto const [label, placeholder, limit, submits] = cx->read_entity(field, [](ui::text_area::TextArea const& f, vorn::App&) {
        return std::tuple{std::string(f.label.view()), std::string(f.placeholder.view()), f.limit, f.submits};
    });
    EXPECT_EQ(label, "Message Vael");
    EXPECT_EQ(placeholder, "Ask Vael anything");
    EXPECT_EQ(limit, 16'000u);
    EXPECT_TRUE(submits);
}

TEST_F(VaelTest, WhatShowsAndWhatTheFieldsCancelDoes)
{
    using api::vael::SubmissionMode;
    using api::vael::run::RunState;
    // `state` sets up a companion that was just cleared. `shown` is what it shows before the
    // cancel, and the three flags are read after it.
    struct Case {
        char const* name;
        std::function<void(Vael&)> state;
        Shown shown;
        // After the field's cancel with the follow-up open.
        bool follow_up_after;
        bool dismissed_after;
        bool said_after;
    };
    auto running = [](Vael& v) {
        VaelTestView::of(v).turn.emplace("t1", SubmissionMode::act);
        VaelTestView::of(v).turn->state = RunState::running;
    };
    // The run state stays as the turn was made: the failure text alone is enough for the dock to
    // show the turn.
    auto failed = [](Vael& v) {
        VaelTestView::of(v).turn.emplace("t1", SubmissionMode::act);
        VaelTestView::of(v).turn->failure = util::SharedString("The service is busy.");
    };
    auto answered = [](Vael& v) {
        VaelTestView::of(v).turn.emplace("t1", SubmissionMode::act);
        VaelTestView::of(v).turn->state = RunState::succeeded;
        VaelTestView::of(v).turn->answer = "It has **12** words.";
    };
    // Succeeded with neither answer nor failure, so there is nothing to show, yet the turn is
    // still there for the cancel to dismiss.
    auto ended_silent = [](Vael& v) {
        VaelTestView::of(v).turn.emplace("t1", SubmissionMode::act);
        VaelTestView::of(v).turn->state = RunState::succeeded;
    };
    // Two rules run through the rows. The follow-up stays open exactly where something showed
    // before the cancel, and a turn ends up dismissed exactly where there is one, even a silent
    // one. A said line is gone after the cancel. The dismissed answer is hidden because
    // `dismissed_turn` names the turn's own id, "t1".
    Case const cases[] = {
        {"nothing", [](Vael&) {}, Shown::Nothing, false, false, false},
        {"a message not sent", [](Vael& v) { VaelTestView::of(v).send_failure = util::SharedString("Try later."); }, Shown::Talking, true,
         false, false},
        {"a running turn", running, Shown::Talking, true, true, false},
        {"a failed turn", failed, Shown::Talking, true, true, false},
        {"an answered turn", answered, Shown::Talking, true, true, false},
        {"a turn that ended with nothing to say", ended_silent, Shown::Nothing, false, true, false},
        {"a said line", [](Vael& v) { VaelTestView::of(v).saying = Said{"Nice pace.", std::nullopt, false}; }, Shown::Saying, true, false,
         false},
        {"a dismissed answer", [&](Vael& v) { answered(v); VaelTestView::of(v).dismissed_turn = "t1"; }, Shown::Nothing, false, true, false},
        {"pointing", [](Vael& v) { VaelTestView::of(v).spotlight = Spotlight{"editor.compact", "Here", std::nullopt}; }, Shown::Talking,
         true, false, false},
        {"the offer of ideas", [](Vael& v) { VaelTestView::of(v).stuck_offer.shown = true; VaelTestView::of(v).launcher = LauncherState::Resting; },
         Shown::Offer, true, false, false},
    };
    // One companion serves all rows, so each row must first undo what the others set.
    make();
    for (auto const& c : cases) {
        auto const [shown, follow_up, dismissed, said] = update([&](Vael& v, vorn::Window& w, vorn::Context<Vael>& cx) {
            // Clears what the rows and the cancel leave behind, such as a dismissal of "t1" that
            // would hide the next row's turn of the same id. The launcher is not cleared: the last
            // row's Resting carries over to the Escape check below.
            VaelTestView::of(v).turn.reset();
            VaelTestView::of(v).send_failure.reset();
            VaelTestView::of(v).saying.reset();
            VaelTestView::of(v).spotlight.reset();
            VaelTestView::of(v).dismissed_turn.reset();
            VaelTestView::of(v).stuck_offer.shown = false;
            c.state(v);
            // Taken before the follow-up is opened and the field cancelled, as both may change
            // what shows.
            auto const before = v.shows();
            VaelTestView::of(v).follow_up_open = true;
            v.field_cancelled(w, cx);
            return std::tuple{before, VaelTestView::of(v).follow_up_open, VaelTestView::of(v).dismissed_turn.has_value(), VaelTestView::of(v).saying.has_value()};
        });
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(follow_up, c.follow_up_after) << c.name;
        EXPECT_EQ(dismissed, c.dismissed_after) << c.name;
        EXPECT_EQ(said, c.said_after) << c.name;
    }
    // Escape puts the offer away; with the message field open it does not show at all.
    auto const [escaped, in_field] = update([](Vael& v, vorn::Window&, vorn::Context<Vael>& cx) {
        // The launcher is still Resting from the last row, the state in which the offer shows.
        VaelTestView::of(v).stuck_offer.shown = true;
        v.escape(cx);
        bool const escaped = !VaelTestView::of(v).stuck_offer.shown;
        VaelTestView::of(v).stuck_offer.shown = true;
        // An empty launcher stands for the open message field. The offer was raised again just
        // above, so only the launcher can be what hides it.
        VaelTestView::of(v).launcher.reset();
        return std::pair{escaped, v.shows()};
    });
    EXPECT_TRUE(escaped);
    EXPECT_EQ(in_field, Shown::Nothing);
}

// The stuck offer's countdown on the fake clock: `edit` is reading along reporting an edit of the
// followed page, `quiet` lets the clock run that long.
class VaelOfferTest : public VaelTest {
protected:
    // The base SetUp must run first, as make() needs its store and window. The offer then gets its
    // subject directly, before any edit, and `start` is read last so that times count from a
    // companion that is ready.
    void SetUp() override
    {
        VaelTest::SetUp();
        make();
        update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
            VaelTestView::of(v).stuck_offer.subject = follow::watcher::WriterBlock{"pr", "p1", "It was late.", 2, 5};
        });
        start = cx->update([](vorn::App& app) { return app.background_executor().now(); });
    }

    void edit() { update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.edited_followed_page(w, c); }); }
    // Advancing the clock makes timers due; running until parked lets the woken tasks finish, so a
    // check right after sees their result.
    void quiet(std::chrono::nanoseconds time)
    {
        cx->advance_clock(time);
        cx->run_until_parked();
    }
    bool shown() { return read([](Vael const& v) { return VaelTestView::of(v).stuck_offer.shown; }); }
    // Empty until an offer has been made. Both instants come from the fake clock, so tests can
    // compare the difference exactly.
    std::optional<std::chrono::nanoseconds> offered_after()
    {
        auto const at = read([](Vael const& v) { return VaelTestView::of(v).stuck_offer.offered_at; });
        return at ? std::optional(*at - start) : std::nullopt;
    }

    runtime::Instant start;
};

TEST_F(VaelOfferTest, EditsRestartTheCountdownAndTheOfferWaitsTenMinutesForTheNext)
{
    using namespace std::chrono_literals;
    // An edit every 30 s for ten minutes never lets two quiet minutes pass.
    for (int i = 0; i < 20; ++i) {
        // The twentieth edit falls at 9 min 30 s, and the quiet after it ends at 10 min.
        edit();
        quiet(30s);
        ASSERT_FALSE(shown()) << i;
    }
    // 30 s of quiet have already passed since the last edit, so 90 s complete the two minutes.
    // Stopping 1 ms short and then stepping over pins the exact moment: 11 min 30 s after `start`.
    quiet(90s - 1ms);
    EXPECT_FALSE(shown());
    quiet(1ms);
    EXPECT_TRUE(shown());
    EXPECT_EQ(offered_after(), 10min + 90s) << "two quiet minutes after the last edit";
    // Once the offer is out, no countdown is left running or armed; the next one has to come from
    // an edit.
    EXPECT_TRUE(read([](Vael const& v) { return !VaelTestView::of(v).stuck_offer.waiting && !VaelTestView::of(v).stuck_offer.armed; }));

    // An edit a minute after the offer, then quiet: the countdown that ends at +3 min waits the
    // rest of the ten minutes instead of offering at once.
    auto const first = *offered_after();
    // Counting from the first offer, the edit comes at +1 min and its two quiet minutes end at +3
    // min. The remaining 7 min lead to +10 min, where the second offer is due.
    quiet(1min);
    edit();
    EXPECT_FALSE(shown()) << "the edit withdraws the offer";
    quiet(2min);
    EXPECT_FALSE(shown());
    // The countdown is still held although its two minutes are over: it now waits out the rest of
    // the ten.
    EXPECT_TRUE(read([](Vael const& v) { return VaelTestView::of(v).stuck_offer.waiting.has_value(); }));
    quiet(7min - 1ms);
    EXPECT_FALSE(shown());
    quiet(1ms);
    EXPECT_TRUE(shown());
    EXPECT_EQ(*offered_after() - first, 10min);
}

TEST_F(VaelOfferTest, NoOfferWhileTheWriterIsInAnotherApplicationUntilTheNextEdit)
{
    using namespace std::chrono_literals;
    // The order matters: the edit starts the countdown while the window is active, and the window
    // turns inactive afterwards, so it is the countdown's end that meets an inactive window.
    // `hidden` is set for the last check, where the offer must clear it.
    update([](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) {
        VaelTestView::of(v).hidden = true;
        v.edited_followed_page(w, c);
        w.active = false;
    });
    quiet(10min);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).stuck_offer.waiting.has_value(); })) << "not restarted by itself";

    update([](Vael&, vorn::Window& w, vorn::Context<Vael>&) { w.active = true; });
    // Starts a fresh countdown, which ends two minutes later with the window active again.
    edit();
    quiet(2min);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).hidden; })) << "the offer brings the hidden companion back";
}

TEST_F(VaelOfferTest, ACountdownThatOutlivesItsWindowOnlyLogs)
{
    using namespace std::chrono_literals;
    // Matches target and message together, so another line from the offer does not pass for this
    // one.
    auto const logged = [] {
        return std::ranges::any_of(util::log::capture::records(), [](auto const& r) {
            return r.target == "workspace::vael::offer" && r.message == "Vael went as it waited to offer ideas";
        });
    };
    edit();
    util::log::capture::clear();
    // Removes the window while the fixture still holds the companion, so the countdown ends with
    // an entity but no window to offer in.
    cx->update([&](vorn::App& app) { (void)app.update_window_id(window->window_id(), [](vorn::Window& w, vorn::App&) { w.remove(); }); });
    cx->run_until_parked();
    quiet(2min);
    EXPECT_TRUE(logged());
    // read() goes to the entity and not through the window, so it still works here; update() would
    // need the window.
    EXPECT_FALSE(shown());
}

TEST_F(VaelOfferTest, DroppingTheCompanionCancelsItsCountdownQuietly)
{
    using namespace std::chrono_literals;
    edit();
    util::log::capture::clear();
    // A weak handle, so that watching for the release does not itself keep the companion alive.
    auto const weak = vael->downgrade();
    vael.reset();
    cx->run_until_parked();
    // Proves that the running countdown holds no strong handle; otherwise the companion would live
    // on until it ended.
    ASSERT_FALSE(weak.upgrade()) << "the companion is released";
    // Well past the two minutes. Unlike the removed window above, a dropped companion must leave
    // no line at all from the offer.
    quiet(5min);
    EXPECT_TRUE(std::ranges::none_of(util::log::capture::records(), [](auto const& r) { return r.target == "workspace::vael::offer"; }));
}

}  // namespace
}  // namespace workspace::vael
