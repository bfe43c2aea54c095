// The workspace's frame on the CPU, each a whole frame laid out, prepainted and painted into the
// scene: the library with its sidebar of rows, the account control and the title bar's controls
// (the page's own content left out), at rest and held mid-way through the sidebar's transition.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/paths.h"
#include "examples/ui_gallery/gallery.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/fontconfig_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "workspace/shell/account_control.h"
#include "workspace/shell/frame.h"
#include "workspace/shell/nav_row.h"
#include "workspace/shell/root.h"

namespace {

using namespace std::chrono_literals;
using namespace workspace::shell;

// The view under measurement. What must outlast a frame (focus, anchors, the sidebar's state) is
// held here, while `render` builds the frame's state and parts anew on each call.
struct Shell {
    Shell(vorn::FocusHandle focus) : focus(std::move(focus)) {}
    vorn::FocusHandle focus;
    ui::anchors::Anchors anchors;
    // Read by `render` on each pass, so whoever changes it must also notify the view for the
    // change to reach a frame.
    bool sidebar_open = true;

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Shell>& cx)
    {
        auto none = [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
        FrameState state;
        state.sidebar_open = sidebar_open;
        state.can_go_back = true;
        state.search_enabled = true;
        FrameParts parts;
        // Twelve rows with ids from 0 to 11 and titles from 1 to 12. Row 0 is the selected one, so
        // a frame holds both looks of a row.
        parts.navigation = [] {
            vorn::Div column = sidebar_frame().p_x(vorn::rems(0.625f));
            for (int i = 0; i < 12; ++i) {
                NavRow row(vorn::ElementId::named_integer("project", i), util::SharedString(fmt::format("Project number {}", i + 1)),
                           ui::icon::IconName::Outline);
                row.selected = i == 0;
                row.on_click = [](vorn::ClickEvent const&, vorn::Window&, vorn::App&) {};
                column = std::move(column).child(std::move(row));
            }
            return vorn::into_any_element(std::move(column));
        };
        // Holds the view by pointer and reads `anchors` only when called, so it must not be kept
        // past the view's life.
        parts.account_control = [this] {
            return account_control::as_target(vorn::into_any_element(
                account_control::AccountControl{workspace::account::avatar::ProfileAvatar("A", nullptr), "Ada", false, anchors, std::nullopt}));
        };
        parts.on_back = parts.on_forward = parts.on_toggle_sidebar = parts.on_exit_minimal = parts.on_go_to_library = none;
        return vorn::into_any_element(render_frame(root_element(focus, window, cx), state, std::move(parts), window, cx));
    }
};

// Owns the application, one test window and the view at its root. The constructor ends with a
// draw, so the first frame falls outside a benchmark's timed loop.
struct Screen {
    Screen()
        : cx(std::make_shared<vorn_linux::LinuxTextSystem>(*vorn_linux::FontconfigFonts::from_file(bench::test_fonts_conf()))),
          platform(std::make_shared<vorn::TestPlatformWindow>())
    {
        platform->size = {vorn::px(1200), vorn::px(800)};
        handle = cx.update([&](vorn::App& app) {
            gallery::prepare(app);
            return vorn::add_test_window(app, platform);
        });
        shell = cx.new_entity<Shell>([](vorn::Context<Shell>& c) { return Shell(c->focus_handle()); });
        // The root is set in a step of its own, because `shell` has to be filled before it can be
        // dereferenced here.
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle->window_id(), [&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*shell)); });
        });
        draw();
    }
    // The view and the window are let go before the application. Left to the members' own
    // destruction, they would still be held when `release_app` runs.
    ~Screen()
    {
        shell.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    void draw()
    {
        // Marks the view as changed, so that it is rendered again instead of being drawn from its
        // last frame's output.
        cx.update_entity(*shell, [](Shell&, vorn::Context<Shell>& c) { c.notify(); });
        cx.update([&](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(handle->window_id(), [](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
        });
    }

    // Declared first and so destroyed last, after the handles below that belong to it.
    vorn::TestAppContext cx;
    std::shared_ptr<vorn::TestPlatformWindow> platform;
    std::optional<vorn::AnyWindowHandle> handle;
    std::optional<vorn::Entity<Shell>> shell;
};

void BM_WorkspaceFrameAtRest(benchmark::State& state)
{
    Screen screen;
    for (auto _ : state) {
        screen.draw();
    }
}
BENCHMARK(BM_WorkspaceFrameAtRest)->Unit(benchmark::kMillisecond);

// The sidebar closing, held at 130 ms of its 260: the width, opacity, inset and title bar all
// follow a progress strictly between 0 and 1.
void BM_WorkspaceFrameMidTransition(benchmark::State& state)
{
    Screen screen;
    // The constructor has already drawn the sidebar open, so this change gives the transition an
    // open state to start from.
    screen.cx.update_entity(*screen.shell, [](Shell& s, vorn::Context<Shell>& c) {
        s.sidebar_open = false;
        c.notify();
    });
    // This frame sees the sidebar closed and starts the transition. It has to come before the
    // clock moves, or the 130 ms would pass with nothing under way.
    screen.draw();
    // The test clock moves only when told to, so each timed frame meets the same moment, 130 / 260
    // = 0.5 of the duration, however many iterations run.
    screen.cx.advance_clock(130ms);
    for (auto _ : state) {
        screen.draw();
    }
}
BENCHMARK(BM_WorkspaceFrameMidTransition)->Unit(benchmark::kMillisecond);

}  // namespace
