// The controller's trigger, runs, reveal, preview rows and look, over the controller fixture.

#include "assist/caret/caret.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "assist/caret/view.h"
#include "assist/tests/caret_fixture.h"
#include "editor/tests/notation.h"
#include "vorn/window/frame_requests.h"

namespace assist::caret {
namespace {

using namespace std::chrono_literals;
using host::HostRequest;
namespace tg = realtime::text_generation;

using testing::Controller;

TEST(CaretController, TheCaretPlaceBlocksTheTriggerInsideWordsAndOpenClauses)
{
    struct Case {
        char const* page;
        bool open;
    } const cases[] = {
        {"<p>Wo|rd here.</p>", false},
        {"<p>The sea, |and more words</p>", false},
        {"<p>The sea, |</p>", true},
        {"<p>It rained.|</p>", true},
        {"<p>It rained |hard.</p>", true},
    };
    for (auto const& c : cases) {
        Controller t(c.page);
        EXPECT_EQ(t.cx.update([&](vorn::App& app) { return t.controller.upgrade()->read(app).can_open(app); }), c.open) << c.page;
    }
}

TEST(CaretController, ARunRevealsItsTextHoldingTheLastClusterAndAcceptReportsOnce)
{
    Controller t("<p>It rained.|</p>");
    t.start(3);
    ASSERT_TRUE(t.state().generation());
    EXPECT_EQ(t.state().generation()->mode, 2u);
    EXPECT_EQ(t.proposed(), "");
    EXPECT_EQ(t.read().proposal()->kind, editor::proposal::Proposal::Paragraphs);
    t.give(tg::Content{1, "The"});
    t.give(tg::Content{1, " tide"});
    t.reveal_all();
    // The last letter received waits for more text or the end.
    EXPECT_EQ(t.proposed(), "The tid");
    t.give(tg::VersionFinal{1, "The tide rose.", {}});
    t.give(tg::VersionEnd{1});
    t.reveal_all();
    EXPECT_EQ(t.proposed(), "The tide rose.");
    ASSERT_TRUE(t.state().finished());
    EXPECT_TRUE(t.read().proposal()->acceptable);
    EXPECT_EQ(t.state().rows(), (std::vector<std::uint8_t>{rows::accept, rows::revise, rows::dismiss}));
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(rows::accept, window, ccx); return 0; });
    EXPECT_EQ(t.records(), 1u);
    EXPECT_EQ(editor::notation::print(t.read().document()), "<p>It rained.</p><p>The tide rose.</p>");
    EXPECT_FALSE(t.state().finished());
}

TEST(CaretController, FailuresWithdrawAndSayWhy)
{
    {
        Controller t("<p>It rained.|</p>");
        t.start(3);
        t.give(tg::Content{1, "Some text"});
        t.reveal_all();
        t.fail();
        EXPECT_FALSE(t.state().generation());
        EXPECT_EQ(t.proposed(), "<none>");
        EXPECT_EQ(t.state().notice()->view(), could_not_generate);
    }
    {
        // A stream with no text and no successful version withdraws without a word.
        Controller t("<p>It rained.|</p>");
        t.start(3);
        t.give(tg::StreamEnd{0, 1});
        t.reveal_all();
        EXPECT_EQ(t.proposed(), "<none>");
        EXPECT_FALSE(t.state().notice());
    }
    {
        Controller t("<p>It rained.|</p>", host::SettingsState::NotRead);
        t.start(3);
        EXPECT_FALSE(t.state().generation());
        EXPECT_EQ(t.state().notice()->view(), settings_unavailable);
    }
}

TEST(CaretController, RevisionsListTheLastCommandFirstAndCountOn)
{
    Controller t("<p>It rained.|</p>");
    t.start(3);
    t.give(tg::VersionFinal{1, "The tide rose.", {}});
    t.give(tg::StreamEnd{1, 1});
    t.reveal_all();
    ASSERT_TRUE(t.state().finished());
    ASSERT_TRUE(t.state().generation());
    // A revision waits for the run's stream to be over.
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(0, window, ccx); return 0; });
    EXPECT_EQ(t.state().generation()->revision_command, 255u);
    t.end();
    EXPECT_FALSE(t.state().generation());
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(rows::revise, window, ccx); return 0; });
    EXPECT_EQ(t.state().rows().front(), 0u);
    EXPECT_EQ(t.state().selected(), 0u);
    // Escape in the revision list goes back with Revise highlighted.
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(rows::back, window, ccx); return 0; });
    EXPECT_FALSE(t.state().revising());
    EXPECT_EQ(t.state().selected(), rows::revise);
    // Down from Dismiss wraps to Accept; Accept highlighted emphasizes the proposal.
    t.on([](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.step(true, ccx); c.step(true, ccx); return 0; });
    EXPECT_EQ(t.state().selected(), rows::accept);
    EXPECT_TRUE(t.read().proposal()->emphasized);
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(2, window, ccx); return 0; });
    ASSERT_TRUE(t.state().generation());
    EXPECT_EQ(t.state().generation()->revision_command, 2u);
    EXPECT_EQ(t.state().generation()->revision_count, 1u);
    t.give(tg::VersionFinal{1, "It rose.", {}});
    t.give(tg::StreamEnd{1, 1});
    t.reveal_all();
    t.end();
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(rows::revise, window, ccx); return 0; });
    EXPECT_EQ(t.state().rows(), (std::vector<std::uint8_t>{2, 0, 1, 3, 4, 5, 6, 7, rows::back}));
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(1, window, ccx); return 0; });
    EXPECT_EQ(t.state().generation()->revision_count, 2u);
    EXPECT_EQ(t.state().generation()->revision_command, 1u);
    // Dismiss through the editor drops the run; its late events change nothing.
    t.on([](VevuzUvorad& c, vorn::Window& window, auto& ccx) { c.choose_row(rows::dismiss, window, ccx); return 0; });
    t.give(tg::Content{1, "late"});
    EXPECT_EQ(t.proposed(), "<none>");
    EXPECT_EQ(t.records(), 0u);
}

// What the platform's frame requests do until the window has nothing left to do: next-frame
// callbacks run, then a frame is built when something is to be drawn, else a frame shown from the
// last one presented.
void settle(Controller& t)
{
    for (int request = 0; request < 8; ++request) {
        bool const busy = t.with_window([](vorn::Window& window, vorn::App& app) {
            window.run_next_frame_callbacks(app);
            if (window.invalidator().is_dirty()) {
                window.draw_and_present(app);
            } else if (window.needs_present()) {
                window.present();
            }
            return window.invalidator().is_dirty() || window.needs_present() || window.has_next_frame_callbacks();
        });
        t.cx.run_until_parked();
        if (!busy) {
            return;
        }
    }
    ADD_FAILURE() << "the window kept asking for frames";
}

// The resting look takes a step of its own only a visible step after the last frame that drew it,
// whatever drew that frame: a key's frame draws the opacity of its time, so while keys come faster
// than the fade needs, the pulse adds no steps; with no other frames it paces itself. A step at
// rest is shown by the window from its last frame, with no frame built and nothing notified.
TEST(CaretLook, ThePulseStepsAVisibleStepAfterTheLastFrameThatDrewTheLook)
{
    struct Case {
        char const* why;
        std::vector<std::chrono::milliseconds> keys;
        // Whether no step of the pulse's own comes before the last key.
        bool quiet_while_typing;
    };
    std::vector<std::chrono::milliseconds> typing;
    for (auto key = 0ms; key <= 600ms; key += 30ms) {
        typing.push_back(key);
    }
    for (auto const& [why, keys, quiet_while_typing] : {
             Case{"no other frames", {}, false},
             Case{"a key as the bar fades out fast", {10ms}, false},
             Case{"a key as the bar is all but gone", {420ms}, false},
             Case{"typing faster than the fade moves", typing, true},
         }) {
        SCOPED_TRACE(why);
        Controller t("<p>It rained.|</p>");
        t.focus();
        settle(t);
        auto const now = [&] { return t.cx.update([](vorn::App& app) { return app.background_executor().now(); }); };
        vorn::Instant const rest = now();
        auto const seconds = [&](vorn::Instant i) { return std::chrono::duration<double>(i - rest).count(); };
        auto const ms = [&](vorn::Instant i) { return std::chrono::duration_cast<std::chrono::milliseconds>(i - rest).count(); };
        auto asked = std::make_shared<int>(0);
        auto const watching = t.cx.update([&](vorn::App& app) {
            return app.observe(*t.controller.upgrade(), [asked](vorn::Entity<VevuzUvorad>, vorn::App&) { ++*asked; });
        });
        auto const interval = t.with_window([](vorn::Window& window, vorn::App& app) { return vorn::refresh_interval(window, app); });
        vorn::Instant drawn = rest;
        int own_steps = 0;
        int notified_steps = 0;
        for (auto elapsed = 1ms; elapsed <= 1500ms; elapsed += 1ms) {
            int const before = *asked;
            t.cx.advance_clock(1ms);
            t.cx.run_until_parked();
            bool const notified = *asked > before;
            bool const shown = t.with_window([](vorn::Window& window, vorn::App&) { return window.needs_present(); });
            if (notified || shown) {
                // The pulse's own step, drawn at once. The clock steps a millisecond at a time, so
                // a wait that ends between steps fires at the next.
                auto const wait = std::chrono::ceil<std::chrono::milliseconds>(view::pulse_wait(seconds(drawn)) + interval);
                EXPECT_EQ(ms(now()), ms(drawn) + wait.count()) << "the look last drawn at " << ms(drawn) << " ms";
                if (quiet_while_typing && elapsed <= keys.back()) {
                    ADD_FAILURE() << "a step of the pulse's own at " << elapsed.count() << " ms, between keys";
                }
                ++own_steps;
                notified_steps += notified ? 1 : 0;
                settle(t);
                drawn = now();
            }
            if (std::ranges::find(keys, elapsed) != keys.end()) {
                t.draw();
                settle(t);
                drawn = now();
            }
        }
        // Once the keys stop, the pulse paces itself again: a step of its own every eighth of a
        // second on the average of a fade, and the display's interval on top, which its wait now
        // takes on as the display's tick no longer adds it.
        auto const quiet = 1500ms - (keys.empty() ? 0ms : keys.back());
        EXPECT_GE(own_steps, quiet / (125ms + interval));
        EXPECT_EQ(notified_steps, 0) << "a step at rest built a frame";
    }
}

// The bar's records of the frame on screen, as bytes: the quads and shadows of the look's colour.
std::vector<std::vector<std::byte>> bar_records(vorn::Scene const& scene)
{
    std::vector<std::vector<std::byte>> out;
    auto take = [&](auto const& record) {
        auto const* bytes = reinterpret_cast<std::byte const*>(&record);
        out.emplace_back(bytes, bytes + sizeof(record));
    };
    for (vorn::Quad const& quad : scene.quads()) {
        take(quad);
    }
    for (vorn::Shadow const& shadow : scene.shadows()) {
        take(shadow);
    }
    return out;
}

// A step the window shows from its last frame presents what a frame built at that moment draws,
// byte for byte, at every opacity of the fade; whatever else asks to be drawn meanwhile (a key,
// the pointer coming near, reduced motion) makes the step notify and a frame be built instead.
TEST(CaretLook, AStepShownWithoutAFrameIsWhatAFrameBuiltThenDraws)
{
    Controller t("<p>It rained.|</p>");
    t.focus();
    settle(t);
    auto const rendered = [&] { return t.with_window([](vorn::Window& window, vorn::App&) { return bar_records(window.rendered_scene()); }); };
    auto asked = std::make_shared<int>(0);
    auto const watching = t.cx.update([&](vorn::App& app) {
        return app.observe(*t.controller.upgrade(), [asked](vorn::Entity<VevuzUvorad>, vorn::App&) { ++*asked; });
    });
    // Steps at the fade's ends and its middles, out and back in, opacity 0 among them.
    int steps = 0;
    for (auto elapsed = 1ms; elapsed <= 1100ms; elapsed += 1ms) {
        int const before = *asked;
        t.cx.advance_clock(1ms);
        t.cx.run_until_parked();
        if (!t.with_window([](vorn::Window& window, vorn::App&) { return window.needs_present(); })) {
            continue;
        }
        ASSERT_EQ(*asked, before) << "a step at rest notified";
        auto const shown = rendered();
        // The frame built instead: the controller notified at the same moment, only the look drawn afresh.
        t.on([](VevuzUvorad&, vorn::Window&, auto& ccx) {
            ccx.notify();
            return 0;
        });
        t.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        EXPECT_EQ(shown, rendered()) << "at " << elapsed.count() << " ms";
        settle(t);
        ++steps;
    }
    EXPECT_GE(steps, 6);

    // Something else waiting to be drawn when the step comes: the step notifies.
    struct Case {
        char const* why;
        std::function<void(Controller&)> before_step;
    } const cases[] = {
        {"the editor changed", [](Controller& c) { c.update([](editor::Editor&, vorn::Context<editor::Editor>& e) { e.notify(); }); }},
        {"reduced motion", [](Controller& c) { c.cx.update([](vorn::App& app) { app.reduced_motion = true; }); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.why);
        Controller u("<p>It rained.|</p>");
        u.focus();
        settle(u);
        auto notified = std::make_shared<int>(0);
        auto const observing = u.cx.update([&](vorn::App& app) {
            return app.observe(*u.controller.upgrade(), [notified](vorn::Entity<VevuzUvorad>, vorn::App&) { ++*notified; });
        });
        c.before_step(u);
        u.cx.run_until_parked();
        *notified = 0;
        for (auto elapsed = 1ms; elapsed <= 400ms && *notified == 0; elapsed += 1ms) {
            u.cx.advance_clock(1ms);
            u.cx.run_until_parked();
        }
        EXPECT_EQ(*notified, 1);
        EXPECT_FALSE(u.with_window([](vorn::Window& window, vorn::App&) { return window.needs_present(); }));
    }
}

}  // namespace
}  // namespace assist::caret
