// The Preferences section's frame targets: a frame with the Font menu open below its select, drawn
// afresh as after any change; a frame while a press on Dark makes its glyphs rise and the
// indicator slide; and a text size chosen to the next frame, the preview laid out again. Then a
// frame of each section with a pane, as the signed-in workspace draws it over the stand-in once
// the section's reads have ended.

#include <optional>

#include <benchmark/benchmark.h>

#include "bench/headless_window.h"
#include "bench/signed_workspace.h"
#include "editor/appearance.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/navigation/place.h"
#include "workspace/settings/preferences/preferences.h"
#include "workspace/settings/section.h"

namespace {

using workspace::settings::preferences::Choice;
using workspace::settings::preferences::Preferences;
namespace theme_control = workspace::settings::preferences::theme_control;

struct Window : bench::HeadlessWindow {
    std::optional<vorn::Entity<Preferences>> pane;

    template <typename F>
    void update(F&& f)
    {
        with_window([&](vorn::Window& w, vorn::App& app) {
            app.update_entity(*pane, [&](Preferences& p, vorn::Context<Preferences>& c) { f(p, w, c); });
        });
    }
    Window() : HeadlessWindow({vorn::px(1100), vorn::px(900)})
    {
        pane = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<Preferences>([](vorn::Context<Preferences>& c) { return Preferences(c); });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        // The selects record where they are at the first frame; menus open below them from then on.
        draw();
    }
};

void menu_open_frame(benchmark::State& state)
{
    Window window;
    window.update([](Preferences& p, vorn::Window& w, vorn::Context<Preferences>& c) { p.open_options(Choice::Font, w, c); });
    window.draw();
    for (auto _ : state) {
        window.update([](Preferences&, vorn::Window&, vorn::Context<Preferences>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(menu_open_frame)->Unit(benchmark::kMicrosecond);

// Motion on: the glyphs and the indicator are animated elements, asking for every frame.
void theme_bursts_frame(benchmark::State& state)
{
    Window window;
    window.cx.update([](vorn::App& app) { app.reduced_motion = false; });
    window.update([](Preferences& p, vorn::Window&, vorn::Context<Preferences>& c) { p.theme_control().press(theme_control::options[1], c); });
    window.draw();
    for (auto _ : state) {
        window.update([](Preferences&, vorn::Window&, vorn::Context<Preferences>& c) { c.notify(); });
        window.draw();
    }
    state.counters["glyphs"] = static_cast<double>(
        window.cx.read_entity(*window.pane, [](Preferences const& p, vorn::App&) { return p.theme_control().bursts().size(); }));
}
BENCHMARK(theme_bursts_frame)->Unit(benchmark::kMicrosecond);

// 24 px and 16 px in turn, as the Size menu's rows dispatch them.
void text_size_change_to_frame(benchmark::State& state)
{
    Window window;
    std::uint8_t size = 5;
    for (auto _ : state) {
        window.with_window([&](vorn::Window& w, vorn::App& app) {
            w.dispatch_action(std::make_unique<editor::appearance::SetTextSize>(size), app);
        });
        window.cx.run_until_parked();
        window.draw();
        size = size == 5 ? 2 : 5;
    }
}
BENCHMARK(text_size_change_to_frame)->Unit(benchmark::kMicrosecond);

// The whole window at the section's place, drawn afresh as after any change.
void section_frame(benchmark::State& state)
{
    bench::SignedWorkspace s({}, {vorn::px(1100), vorn::px(900)});
    s.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*s.entity)); });
    auto const section = static_cast<std::uint8_t>(state.range(0));
    s.update([&](workspace::Workspace& w, vorn::Window& window, vorn::Context<workspace::Workspace>& c) {
        w.navigate(workspace::navigation::Place::Settings{section}, window, c);
    });
    // The section's reads (the preferences document, the account, the notices) come back from the
    // stand-in over loopback; a few hundred turns of the main thread let them end.
    (void)s.cx.run_until([] { return false; }, 300);
    s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    for (auto _ : state) {
        s.update([](workspace::Workspace&, vorn::Window&, vorn::Context<workspace::Workspace>& c) { c.notify(); });
        s.with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
    state.SetLabel(std::string(workspace::settings::sections[section].title));
}
BENCHMARK(section_frame)
    ->ArgName("section")
    ->Arg(std::uint8_t(workspace::settings::SettingsSection::Preferences))
    ->Arg(std::uint8_t(workspace::settings::SettingsSection::Profile))
    ->Arg(std::uint8_t(workspace::settings::SettingsSection::Security))
    ->Arg(std::uint8_t(workspace::settings::SettingsSection::Notifications))
    ->Arg(std::uint8_t(workspace::settings::SettingsSection::Support))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
