// The selection toolbar's frames in a headless window: the toolbar over a word of a 2,000-word
// paragraph, the Ask composer open there with its suggestions, and the composer's frame after one
// step of its suggestion ticker.

#include <benchmark/benchmark.h>

#include <string_view>

#include "assist/writing_tools/composer/ticker.h"
#include "assist/writing_tools/writing_tools.h"
#include "bench/card_window.h"
#include "vorn/window_input/window_input.h"

namespace {

using assist::writing_tools::WritingTools;

// The window's page with a word in the middle selected, the writing tools attached and the focus
// in the editor, so that the toolbar is shown.
struct ToolsWindow {
    bench::CardWindow window{bench::words(2000)};
    vorn::WeakEntity<WritingTools> tools;

    ToolsWindow()
    {
        tools = window.with_window([&](vorn::Window& w, vorn::App& app) {
            auto made = WritingTools::attach(*window.editor, window.assistant->clone(), w, app);
            w.input()->focus(window.editor->read(app).focus_handle(), app);
            return made;
        });
        window.cx.update_entity(*window.editor, [](editor::Editor& e, vorn::Context<editor::Editor>& cx) { e.select(5001, 5009, cx); });
        window.draw();
        window.draw();
    }
    template <typename F>
    void update(F&& fn)
    {
        window.with_window([&](vorn::Window& w, vorn::App& app) {
            (void)tools.update(app, [&](WritingTools& t, vorn::Context<WritingTools>& cx) { fn(t, w, cx); });
        });
    }
    // Draws again as after any change to the tools.
    void redraw()
    {
        update([](WritingTools&, vorn::Window&, vorn::Context<WritingTools>& cx) { cx.notify(); });
        window.draw();
    }
    // Whether the window's accessibility tree holds a node of this name, so a benchmark times the
    // screen it means to and not an editor without its toolbar.
    bool shows(std::string_view label)
    {
        (void)window.platform->simulate_a11y_activation();
        window.draw();
        auto const tree = window.platform->a11y_tree();
        window.platform->simulate_a11y_deactivation();
        window.cx.run_until_parked();
        if (!tree) {
            return false;
        }
        for (auto const& update : window.platform->a11y_updates) {
            for (auto const& [id, node] : update.nodes) {
                if (node.label.view() == label && tree->node(id) != nullptr) {
                    return true;
                }
            }
        }
        return false;
    }
    void open_ask()
    {
        update([](WritingTools& t, vorn::Window& w, vorn::Context<WritingTools>& cx) {
            t.open_composer(assist::writing_tools::composer::Mode::Ask, 5001, 5009, w, cx);
        });
        window.draw();
        window.draw();
    }
};

void toolbar_frame(benchmark::State& state)
{
    ToolsWindow tools;
    if (!tools.shows("Writing tools")) {
        state.SkipWithError("the toolbar is not shown");
        return;
    }
    for (auto _ : state) {
        tools.redraw();
    }
}
BENCHMARK(toolbar_frame)->Unit(benchmark::kMillisecond);

void composer_frame(benchmark::State& state)
{
    ToolsWindow tools;
    tools.open_ask();
    if (!tools.shows("Ask about selection")) {
        state.SkipWithError("the Ask composer is not shown");
        return;
    }
    for (auto _ : state) {
        tools.redraw();
    }
}
BENCHMARK(composer_frame)->Unit(benchmark::kMillisecond);

void ticker_step_to_frame(benchmark::State& state)
{
    ToolsWindow tools;
    tools.open_ask();
    vorn::ScrollHandle handle;
    tools.window.cx.update([&](vorn::App& app) {
        auto const* open = app.read_entity(*tools.tools.upgrade()).open_now(app);
        handle = std::get<assist::writing_tools::composer::Composer>(open->menu).ticker.handle;
    });
    // The row is made wide enough that the ticker never reaches its end while timed.
    handle.state().max_offset = {vorn::px(1.0e7f), vorn::px(0)};
    float at = 0.0f;
    for (auto _ : state) {
        at += assist::writing_tools::composer::ticker::speed(1.0e7f) * assist::writing_tools::composer::ticker::tick_seconds;
        tools.window.cx.update([&](vorn::App& app) { (void)assist::writing_tools::composer::ticker::moved(tools.tools, handle, at, app); });
        tools.window.draw();
    }
}
BENCHMARK(ticker_step_to_frame)->Unit(benchmark::kMillisecond);

}  // namespace
