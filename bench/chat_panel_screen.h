#pragma once

// The chat panel in a headless window with the tests' faces, signed in to the stand-in over a
// realtime channel that never opens: a benchmark puts the transcript, the sessions or the files in
// by hand and draws.

#include <optional>

#include "bench/idle_clock.h"
#include "bench/kit_screen.h"
#include "bench/signed_in_service.h"
#include "realtime/tests/fake_link.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/tests/panel_view.h"

namespace bench {

struct ChatPanelScreen {
    using Panel = workspace::chat::ChatPanel;
    using Cx = vorn::Context<Panel>;

    SignedInService service;
    realtime::Realtime::Started channel =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<IdleClock>(), 1);
    std::optional<vorn::Entity<Panel>> made;
    Screen screen{[this](vorn::Window&, vorn::App&) {
                      return made ? vorn::into_any_element(vorn::AnyView(*made)) : vorn::into_any_element(vorn::div());
                  },
                  {vorn::px(440), vorn::px(900)}};

    ChatPanelScreen()
    {
        screen.cx.update([&](vorn::App& app) { app.set_global(api::GlobalRuntime{*service.runtime}); });
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            auto ratings = app.new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
            made = app.new_entity<Panel>([&](Cx& cx) {
                return Panel(workspace::chat::PanelParts{service.connect(), channel.realtime, "project-1",
                                                         workspace::chat::PageLink{"page-1", {}}, 1, ratings},
                             window, cx);
            });
        });
        (void)screen.cx.run_until([&] {
            return screen.cx.read_entity(*made, [](Panel const& p, vorn::App& app) {
                return !workspace::chat::ChatPanelTestView::of(p).session_task && !app.read_entity(workspace::chat::ChatPanelTestView::of(p).composer).reading_catalog();
            });
        });
        update([](Panel& p, vorn::Window&, Cx&) { workspace::chat::ChatPanelTestView::of(p).problem.reset(); });
        frame();
    }
    ~ChatPanelScreen() { made.reset(); }

    template <typename F>
    void update(F&& f)
    {
        screen.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*made, [&](Panel& p, Cx& cx) {
                f(p, window, cx);
                cx.notify();
            });
        });
    }
    // The next frame, after a change the panel was told of.
    void frame()
    {
        screen.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
};

}  // namespace bench
