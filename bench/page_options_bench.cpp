// The page options' frame targets over a 100,000-word page of real prose (the editing trace's final
// text, repeated): a frame of the menu with its appearance panel and the Font list open, drawn
// afresh as after any change; and a font chosen in that list to the next frame ready, which lays
// the page's screenful out again in the new font: two fonts in turn, and a first change with
// nothing of the new font shaped yet.

#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "bench/editing_trace.h"
#include "bench/headless_window.h"
#include "editor/editor.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/page_options/page_options.h"

namespace {

using workspace::page_options::PageOptions;

constexpr float view_width = 1280.0f;
constexpr float view_height = 800.0f;

// The page with the options open above its top right, as the workspace places them.
struct Sheet {
    vorn::Entity<editor::Editor> page;
    vorn::Entity<PageOptions> options;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>&)
    {
        return vorn::into_any_element(vorn::div()
                                          .relative()
                                          .size_full()
                                          .child(vorn::AnyView(page))
                                          .child(vorn::div().absolute().top(vorn::px(48)).right(vorn::px(16)).child(vorn::AnyView(options))));
    }
};

struct Window : bench::HeadlessWindow {
    std::optional<vorn::Entity<Sheet>> sheet;

    template <typename F>
    void update(F&& f)
    {
        auto const options = cx.read_entity(*sheet, [](Sheet const& s, vorn::App&) { return s.options; });
        with_window([&](vorn::Window& w, vorn::App& app) {
            app.update_entity(options, [&](PageOptions& o, vorn::Context<PageOptions>& c) { f(o, w, c); });
        });
    }
    Window() : HeadlessWindow({vorn::px(view_width), vorn::px(view_height)})
    {
        sheet = with_window([&](vorn::Window& window, vorn::App& app) {
            auto page = app.new_entity<editor::Editor>(
                [&](vorn::Context<editor::Editor>& c) { return editor::Editor::create(bench::page(), window, c); });
            auto options = app.new_entity<PageOptions>([&](vorn::Context<PageOptions>& c) {
                return PageOptions({"project-1", "page-1", {}, "Ana", bench::page_words, false, app.focus_handle(), {},
                                    ui::menu_slot::Placement::at({})},
                                   c);
            });
            auto made = app.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{page, options}; });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        update([](PageOptions& o, vorn::Window& w, vorn::Context<PageOptions>& c) {
            o.choose(workspace::page_options::appearance_row, w, c);
            o.toggle_select(workspace::page_options::SelectIndex::Font, c);
        });
        // The panel lines up with its row from the second frame.
        draw();
        draw();
    }
};

void menu_frame(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        window.update([](PageOptions&, vorn::Window&, vorn::Context<PageOptions>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(menu_frame)->Unit(benchmark::kMicrosecond);

// Courier New and Libre Baskerville in turn, each chosen from the open list as the writer would:
// the list closes, the editor's action sets the look, and the page draws in the new font. The
// list is opened again between iterations, outside the timing.
void font_change_to_frame(benchmark::State& state)
{
    Window window;
    std::uint8_t font = 4;
    for (auto _ : state) {
        window.update([&](PageOptions& o, vorn::Window& w, vorn::Context<PageOptions>& c) {
            o.choose_value(workspace::page_options::SelectIndex::Font, font, w, c);
        });
        window.cx.run_until_parked();
        window.draw();
        state.PauseTiming();
        font = font == 4 ? 3 : 4;
        window.update([](PageOptions& o, vorn::Window&, vorn::Context<PageOptions>& c) {
            o.toggle_select(workspace::page_options::SelectIndex::Font, c);
        });
        window.draw();
        state.ResumeTiming();
    }
    state.counters["words"] = static_cast<double>(bench::page_words);
}
BENCHMARK(font_change_to_frame)->Unit(benchmark::kMillisecond);

// The first change to Courier New in a window that has drawn the page only in its opening font, so
// that nothing of the new font is shaped yet.
void first_font_change_to_frame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        window->update([](PageOptions& o, vorn::Window& w, vorn::Context<PageOptions>& c) {
            o.choose_value(workspace::page_options::SelectIndex::Font, 4, w, c);
        });
        window->cx.run_until_parked();
        window->draw();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(first_font_change_to_frame)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
