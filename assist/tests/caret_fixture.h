/*
 * Puts a controller on a page written in the caret notation and drives it by direct calls in place
 * of user input and network replies. The constructor has an order: host settings, request listener
 * and caret come first, then the controller is attached and the window drawn. `start`, `give`,
 * `end` and `fail` go through `on`, which runs the call inside the window and then drains the
 * executor, so a test reads settled state. Revealed text still needs the clock, which `reveal_all`
 * moves.
 */
#pragma once

// The continuation controller over a real editor in a window of the test platform, its runs sent
// into a channel that never answers: each test hands the run the stream events it wants, and the
// test clock paces the reveal.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assist/caret/caret.h"
#include "assist/tests/checks_fixture.h"
#include "editor/tests/notation.h"

namespace assist::caret::testing {

using namespace std::chrono_literals;
namespace tg = realtime::text_generation;

struct Controller : checks::testing::Fixture {
    std::shared_ptr<std::vector<host::HostRequest>> requests = std::make_shared<std::vector<host::HostRequest>>();
    vorn::Subscription watching;
    vorn::WeakEntity<VevuzUvorad> controller;

    // `size`, `dark` and `atlas` as the view fixture takes them, for a controller drawn to pixels.
    explicit Controller(std::string_view page, host::SettingsState settings = host::SettingsState::Read,
                        vorn::Size<vorn::Pixels> size = {vorn::px(800), vorn::px(600)}, bool dark = false,
                        std::shared_ptr<vorn::PlatformAtlas> atlas = nullptr)
        : Fixture(page, size, dark, std::move(atlas))
    {
        // The fixed seed gives the pace the same random sequence in each run, so the reveal's
        // timing repeats.
        cx.update([&](vorn::App& app) {
            app.set_global(reveal::Pace{std::mt19937(7)});
            host.update(app, [&](host::AssistHost& h, auto&) {
                h.settings = settings;
                h.writing_model = util::SharedString(std::string("orlith-quill-2"));
            });
        });
        // Listening starts before the controller is attached, so a request made while attaching is
        // recorded too. The callback holds its own shared pointer to the list rather than the
        // fixture.
        watching = cx.update([&](vorn::App& app) {
            return app.subscribe<host::HostRequest>(host, [requests = requests](auto, host::HostRequest const& request, vorn::App&) {
                requests->push_back(request);
            });
        });
        auto const head = editor::notation::parse(page).head;
        cx.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.place_caret(head, ecx); });
        Assistant assistant{"project-1", "page-1", channel.realtime, host, 0, memory.downgrade(), ratings};
        controller = with_window([&](vorn::Window& window, vorn::App& app) { return VevuzUvorad::attach(editor, assistant, window, app); });
        cx.run_until_parked();
        draw();
    }

    template <typename F>
    decltype(auto) on(F&& f)
    {
        // `f` has to return a value, as the result is stored here; callers with nothing to report
        // return 0. The value is taken before the executor drains, so it shows the state before
        // any follow-up work.
        auto result = with_window([&](vorn::Window& window, vorn::App& app) {
            return *controller.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& ccx) { return f(c, window, ccx); });
        });
        cx.run_until_parked();
        return result;
    }
    VevuzUvorad const& state() { return cx.read_entity(*controller.upgrade(), [](VevuzUvorad const& c, vorn::App&) -> VevuzUvorad const& { return c; }); }
    void start(std::uint8_t intent)
    {
        on([&](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.start(intent, std::nullopt, ccx); return 0; });
    }
    void give(tg::Event event)
    {
        on([&](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.received(std::move(event), ccx); return 0; });
    }
    // The channel closes the run's stream after its last frame.
    void end() { on([&](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.answered(ccx); return 0; }); }
    void fail() { on([&](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.received(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Closed)), ccx); return 0; }); }
    void reveal_all()
    {
        // Forty steps of 80 ms are 3.2 s of test time. Draining after each step lets a timer set
        // in one step fire in a later one, which a single long jump would not show.
        for (int i = 0; i < 40; ++i) {
            cx.advance_clock(80ms);
            cx.run_until_parked();
        }
    }
    // The marker tells a missing proposal from one whose text is still empty, as it is right after
    // a run starts.
    std::string proposed() { return read().proposal() ? read().proposal()->text : std::string("<none>"); }
    std::size_t records()
    {
        return static_cast<std::size_t>(std::ranges::count_if(*requests, [](auto const& r) { return std::holds_alternative<host::requests::Record>(r); }));
    }
};

}  // namespace assist::caret::testing
