// The companion's dock: where it stands beside the page, the launcher's and the field's widths,
// where a carried figure goes and whether its put-down holds, the caption's activity lines and
// the copied answer; then the dock in a workspace window against the stand-in: the field, a
// message answered in the caption, and Escape.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/websocket.h"
#include "realtime/endpoint.h"
#include "testing/service/realtime_area.h"
#include "testing/service/realtime_features.h"
#include "ui/init.h"
#include "ui/vael_target.h"
#include "workspace/init.h"
#include "workspace/side_panel/resize.h"
#include "workspace/tests/workspace_fixture.h"
#include "workspace/vael/carry.h"
#include "workspace/vael/dock/caption.h"
#include "workspace/vael/dock/placement.h"
#include "workspace/vael/globals.h"
#include "workspace/vael/vael.h"

namespace workspace::vael::dock_tests {

using namespace std::chrono_literals;
using navigation::Place;
using vorn::px;

TEST(DockPlacement, StandsLeftOfThePanelBesideThePageAndHigherOnTheCanvas)
{
    struct Case {
        char const* what;
        float width;
        dock::Beside beside;
        float right;
    };
    // A 1000 px window's panel is 0.45 × 1000 = 450 held to 420; its widest, 677 held to 618,
    // does not limit it.
    float const panel = side_panel::resize::bounds(1000.0f, 16.0f, false).natural;
    ASSERT_EQ(panel, 420.0f);
    Case const cases[] = {
        {"a page with the panel open", 1000, {true, false, panel}, 440},
        {"a page with the panel half open", 1000, {true, false, panel / 2}, 230},
        {"a page without a panel", 1000, {true, false, 0}, 20},
        {"minimal mode over a writing view", 1000, {true, true, 0}, 16},
        {"the library", 1000, {false, false, panel}, 16},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(dock::right_offset(16.0f, c.beside), c.right) << c.what;
    }
    EXPECT_EQ(dock::bottom_offset(16.0f, true), 72.0f) << "4.5 rem above the canvas's bottom";
    EXPECT_EQ(dock::bottom_offset(16.0f, false), 16.0f);
}

TEST(DockPlacement, TheLauncherFollowsTheRemAndTheOpenFieldIs256)
{
    EXPECT_EQ(dock::width(16.0f, 0.0f), 67.0f);
    EXPECT_EQ(dock::width(16.0f, 1.0f), 256.0f);
    EXPECT_EQ(dock::width(20.0f, 0.0f), 83.0f);
    EXPECT_EQ(dock::width(20.0f, 1.0f), 256.0f);
    EXPECT_EQ(dock::width(16.0f, 0.5f), 161.5f);
}

TEST(Carry, APutDownHoldsForItsVisitUntilTheFigureRestsAwayFromItAndItsHome)
{
    using P = vorn::Point<vorn::Pixels>;
    carry::PutDown const down{"turn: run-1 @ ", P{px(100), px(100)}, P{px(400), px(300)}};
    struct Case {
        char const* what;
        std::string visit;
        std::optional<P> resting;
        bool holds;
    };
    Case const cases[] = {
        {"at the put-down point", "turn: run-1 @ ", P{px(100), px(100)}, true},
        {"23 px from it", "turn: run-1 @ ", P{px(123), px(100)}, true},
        {"24 px from it but back home", "turn: run-1 @ ", P{px(400), px(300)}, true},
        {"24 px from both", "turn: run-1 @ ", P{px(124), px(100)}, false},
        {"nowhere rested yet", "turn: run-1 @ ", std::nullopt, true},
        {"another visit", "turn: run-2 @ ", P{px(100), px(100)}, false},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(carry::holds(down, c.visit, c.resting), c.holds) << c.what;
    }
    carry::PutDown const homeless{"recap @ ", P{px(100), px(100)}, std::nullopt};
    EXPECT_TRUE(carry::holds(homeless, "recap @ ", P{px(700), px(500)})) << "without a home it holds at any distance";
}

TEST(Carry, TheCarriedFigureKeepsItsWholeBoxInsideTheWindow)
{
    using P = vorn::Point<vorn::Pixels>;
    vorn::Size<vorn::Pixels> const window{px(800), px(600)};
    P const grab{px(-3), px(4)};
    EXPECT_EQ(carry::carried_to(P{px(300), px(200)}, grab, window), (P{px(297), px(204)}));
    EXPECT_EQ(carry::carried_to(P{px(-50), px(-50)}, grab, window), (P{px(5), px(11)}));
    EXPECT_EQ(carry::carried_to(P{px(900), px(900)}, grab, window), (P{px(776), px(575)}));
    // A window smaller than the figure keeps it at the top left.
    EXPECT_EQ(carry::carried_to(P{px(900), px(900)}, grab, vorn::Size<vorn::Pixels>{px(20), px(20)}), (P{px(5), px(11)}));
}

TEST(Caption, TheActivityLineSaysWhatTheCompanionIsAt)
{
    using Kind = api::vael::run::ActivityKind;
    struct Case {
        turn::Phase phase;
        std::optional<turn::Activity> activity;
        std::string line;
    };
    Case const cases[] = {
        {turn::Phase::idle, std::nullopt, "Thinking"},
        {turn::Phase::idle, turn::Activity{"Weighing the ending", Kind::reasoning}, "Weighing the ending"},
        {turn::Phase::idle, turn::Activity{"", Kind::reasoning}, "Thinking"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_page}, "Reading your page"},
        {turn::Phase::idle, turn::Activity{"lighthouse", Kind::searching_project}, "Looking through your project for \u201clighthouse\u201d"},
        {turn::Phase::idle, turn::Activity{"", Kind::searching_project}, "Looking through your project"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_settings}, "Checking your settings"},
        {turn::Phase::idle, turn::Activity{"tide tables", Kind::searching_web}, "Searching the web for \u201ctide tables\u201d"},
        {turn::Phase::idle, turn::Activity{"", Kind::searching_web}, "Searching the web"},
        {turn::Phase::idle, turn::Activity{"a harbour guide", Kind::reading_web}, "Reading a harbour guide"},
        {turn::Phase::idle, turn::Activity{"", Kind::reading_web}, "Reading a source"},
        {turn::Phase::editing, turn::Activity{"tide tables", Kind::searching_web}, "Saving your page"},
        {turn::Phase::after_action, std::nullopt, "Almost there"},
    };
    for (auto const& c : cases) {
        turn::Turn t("run-1", api::vael::SubmissionMode::act);
        t.phase = c.phase;
        t.activity = c.activity;
        EXPECT_EQ(dock::activity_line(t), c.line);
    }
}

TEST(Caption, ACopiedAnswerLosesEveryBoldMark)
{
    EXPECT_EQ(dock::without_bold("This page has **15 words**."), "This page has 15 words.");
    EXPECT_EQ(dock::without_bold("***a*** * b ****"), "*a* * b ");
    EXPECT_EQ(dock::without_bold("plain"), "plain");
}

class VaelDockTest : public testing::WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        features.emplace(*service);
        features->install(service->area<standin::RealtimeArea>().endpoint());
        sockets = api::websocket_client_builder().value().build(*runtime).value();
        cx->update([](vorn::App& app) {
            app.set_global(ShowVael{});
            ui::init(app);
            workspace::init(app);
        });
    }

    void TearDown() override
    {
        companion.reset();
        WorkspaceTest::TearDown();
    }

    connection::Connection live()
    {
        auto base = connect();
        std::string const origin = service->https_origin();
        auto endpoint = realtime::Endpoint::create(base.client(), *sockets,
                                                   "wss" + origin.substr(origin.find(':')) + standin::realtime_path)
                            .value();
        return connection::Connection(base.client(), base.signed_in(), std::nullopt, std::move(endpoint));
    }

    void open_on_page()
    {
        open(live());
        companion = read([](Workspace const& w, vorn::App&) { return w.vael(); });
        ASSERT_TRUE(companion);
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*workspace)); });
        update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.navigate(Place::Page{"project-salt-road", "page-salt-road-1"}, window, c);
        });
        ASSERT_TRUE(run_until([&] {
            return read([](Workspace const& w, vorn::App& app) { return w.vael_page(app).has_value(); });
        }));
        // The figure pops in 2 s after it is first drawn, with the caption it hosts.
        frame();
        cx->advance_clock(3s);
        frame();
        frame();
    }

    void frame()
    {
        platform->simulate_request_frame();
        cx->run_until_parked();
    }

    template <typename F>
    auto with_vael(F&& f)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return app.update_entity(*companion, [&](Vael& v, vorn::Context<Vael>& c) { return f(v, window, c); });
        });
    }

    std::vector<vorn::Bounds<vorn::Pixels>> targets(std::string_view id)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) {
            return ui::vael_target::VaelTargets::all_on_screen(id, window, app);
        });
    }

    void type(std::string_view text)
    {
        auto field = with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.message_field; });
        cx->update_entity(field, [&](ui::text_area::TextArea& area, vorn::Context<ui::text_area::TextArea>& c) {
            area.content.replace(0, area.content.text.size(), text);
            c.notify();
        });
    }

    void key(char const* keystroke)
    {
        platform->simulate_input(vorn::KeyDownEvent{*vorn::Keystroke::parse(keystroke), false, false});
        cx->run_until_parked();
        frame();
    }

    std::optional<standin::RealtimeFeatures> features;
    std::optional<api::WebSocketClient> sockets;
    std::optional<vorn::Entity<Vael>> companion;
};

TEST_F(VaelDockTest, TheDockOpensIntoTheFieldAndAnAnsweredMessageGoesWithEscape)
{
    open_on_page();
    auto dock = targets("vael.dock");
    ASSERT_EQ(dock.size(), 1u);
    // No panel beside the page: 1 rem and the 4 px gap from the right edge, 1 rem from the bottom.
    EXPECT_EQ(dock[0].origin.x.value + dock[0].size.width.value, 800.0f - 20.0f);
    EXPECT_EQ(dock[0].origin.y.value + dock[0].size.height.value, 600.0f - 16.0f);
    EXPECT_EQ(dock[0].size.width.value, 67.0f) << "the launcher at a 16 px rem";
    EXPECT_EQ(targets("vael.write").size(), 1u);
    EXPECT_EQ(targets("vael.message").size(), 0u);

    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.open_field(window, c); });
    frame();
    cx->advance_clock(300ms);
    frame();
    frame();
    ASSERT_EQ(targets("vael.message").size(), 1u);
    EXPECT_EQ(targets("vael.dock")[0].size.width.value, 256.0f) << "the open field";

    type("how many words?");
    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { v.send(window, c); });
    ASSERT_TRUE(run_until([&] {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.turn && v.turn->ends(); });
    }));
    frame();
    cx->advance_clock(300ms);
    frame();
    frame();
    EXPECT_TRUE(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.follow_up_open; }));
    EXPECT_EQ(targets("vael.dock").size(), 0u) << "the follow-up field under the caption replaces the dock";
    EXPECT_EQ(targets("vael.caption").size(), 1u);

    auto const dismissed = [&] {
        return with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.dismissed_turn == v.turn->id; });
    };
    // Escape in the page puts away only what reading along shows; the answer stays.
    update([](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { window.input()->focus(w.focus_handle(), c); });
    frame();
    key("escape");
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(targets("vael.caption").size(), 1u);

    // In the follow-up field it dismisses the answer; the empty field stays for the next message.
    with_vael([](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) { window.input()->focus(v.message_field.read(c).focus_handle, c); });
    frame();
    key("escape");
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return v.shows(); }), Shown::Nothing);
}

}  // namespace workspace::vael::dock_tests
