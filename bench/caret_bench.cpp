// The continuation at the caret on a page of 100,000 words (the editing trace's prose, in
// paragraphs of a hundred words): the check after every key of whether a continuation at the
// caret would interrupt the writing, beside the caret's place read whole; starting a run, which
// reads the caret's place and builds the request, one reveal step with the frame it brings, the
// page's frame with the overlay drawn at a caret the pointer rests by, and a step of the resting
// bar's pulse built as a frame or shown from the frame on screen.

#include <benchmark/benchmark.h>

#include "assist/caret/analysis.h"
#include "assist/caret/caret.h"
#include "bench/headless_window.h"
#include "bench/idle_clock.h"
#include "document/document.h"
#include "realtime/tests/fake_link.h"
#include "vorn/scene/frame_damage.h"
#include "vorn/window/frame.h"
#include "vorn/window_input/window_input.h"

namespace {

using assist::caret::VevuzUvorad;
using bench::page_words;
constexpr std::size_t paragraph_words = 100;

document::Document long_page()
{
    auto const& all = bench::trace_words();
    using document::Node;
    using document::NodeKind;
    std::vector<Node> blocks;
    for (std::size_t start = 0; start < page_words; start += paragraph_words) {
        std::string text;
        for (std::size_t i = start; i < start + paragraph_words; ++i) {
            text += (text.empty() ? "" : " ") + all[i % all.size()];
        }
        blocks.push_back(Node::element_node(NodeKind::paragraph(), {Node::text_node(text + ".")}));
    }
    return document::Document(Node::element_node(NodeKind::doc(), std::move(blocks)));
}

// The caret at the end of the page's middle paragraph, where typing leaves it.
struct PageEnd {
    document::Document page = long_page();
    document::Position caret = 0;

    PageEnd()
    {
        std::size_t const middle = page.root()->child_count() / 2;
        for (std::size_t i = 0; i <= middle; ++i) {
            caret += page.root()->child(i)->size();
        }
        caret -= 1;
    }
};

void interruption_check(benchmark::State& state)
{
    PageEnd const at;
    for (auto _ : state) {
        benchmark::DoNotOptimize(assist::caret::analysis::interrupts(assist::caret::analysis::Reader(at.page.root()), at.caret));
    }
}
BENCHMARK(interruption_check)->Unit(benchmark::kMicrosecond);

void place_read_whole(benchmark::State& state)
{
    PageEnd const at;
    for (auto _ : state) {
        benchmark::DoNotOptimize(assist::caret::analysis::place(assist::caret::analysis::Reader(at.page.root()), at.caret));
    }
}
BENCHMARK(place_read_whole)->Unit(benchmark::kMicrosecond);

// The caret at the end of the page's middle paragraph, the editor focused.
struct CaretWindow : bench::HeadlessWindow {
    std::optional<vorn::Entity<editor::Editor>> editor;
    vorn::WeakEntity<VevuzUvorad> controller;
    document::Position caret = 0;

    CaretWindow() : HeadlessWindow({vorn::px(1100), vorn::px(800)})
    {
        PageEnd at;
        caret = at.caret;
        auto page = std::move(at.page);
        editor = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<editor::Editor>([&](vorn::Context<editor::Editor>& c) {
                return editor::Editor::create(std::move(page), window, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        auto host = cx.new_entity<assist::host::AssistHost>([](auto&) {
            assist::host::AssistHost h;
            h.settings = assist::host::SettingsState::Read;
            return h;
        });
        auto ratings = cx.new_entity<assist::ratings::ResultRatings>([](auto&) { return assist::ratings::ResultRatings{}; });
        assist::Assistant assistant{"project-1", "page-1", channel_.realtime, host, 1, {}, ratings};
        cx.update_entity(*editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.place_caret(caret, ecx); });
        controller = with_window([&](vorn::Window& window, vorn::App& app) {
            if (auto* input = window.input()) {
                input->focus(app.read_entity(*editor).focus_handle(), app);
            }
            return VevuzUvorad::attach(*editor, assistant, window, app);
        });
        cx.run_until_parked();
        draw();
    }
    ~CaretWindow() { editor.reset(); }

    template <typename F>
    void act(F&& f)
    {
        with_window([&](vorn::Window& window, vorn::App& app) {
            (void)controller.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& ccx) { f(c, window, ccx); });
        });
        cx.run_until_parked();
    }

private:
    realtime::Realtime::Started channel_ =
        realtime::Realtime::create(std::make_shared<realtime::testing_support::FakeOpener>(), std::make_shared<bench::IdleClock>(), 1);
};

void run_started(benchmark::State& state)
{
    CaretWindow window;
    std::size_t sent = 0;
    for (auto _ : state) {
        window.act([&](VevuzUvorad& c, vorn::Window&, auto& ccx) {
            c.start(3, std::nullopt, ccx);
            sent += c.generation() ? 1 : 0;
        });
        state.PauseTiming();
        window.act([](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.withdraw(ccx); });
        state.ResumeTiming();
    }
    state.counters["started"] = static_cast<double>(sent);
}
BENCHMARK(run_started)->Unit(benchmark::kMillisecond);

void reveal_step_and_frame(benchmark::State& state)
{
    CaretWindow window;
    window.act([](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.start(2, std::nullopt, ccx); });
    for (auto _ : state) {
        state.PauseTiming();
        window.act([](VevuzUvorad& c, vorn::Window&, auto& ccx) {
            c.received(realtime::text_generation::Event{realtime::text_generation::Content{1, " and the tide came in"}}, ccx);
        });
        state.ResumeTiming();
        window.act([](VevuzUvorad& c, vorn::Window&, auto& ccx) { c.reveal_step(ccx); });
        window.draw();
    }
}
BENCHMARK(reveal_step_and_frame)->Unit(benchmark::kMillisecond);

// The frame with the overlay at rest; the resting look asks for one about 30 times a second.
void overlay_frame(benchmark::State& state)
{
    CaretWindow window;
    for (auto _ : state) {
        window.act([](VevuzUvorad&, vorn::Window&, auto& ccx) { ccx.notify(); });
        window.draw();
    }
}
BENCHMARK(overlay_frame)->Unit(benchmark::kMillisecond);

// A step of the resting bar's pulse, its damage found as the renderer finds it: a frame built for
// it (the look notified, drawn and presented), or shown by the window from the frame on screen.
// Each step comes 7 ms after the last, so the bar's opacity moves; the pulse's own steps, which
// fall due now and then meanwhile, are taken outside the timing.
struct PulsingWindow : CaretWindow {
    vorn::FrameDamage damage;
    vorn::Bounds<vorn::ScaledPixels> everything{{}, {vorn::ScaledPixels(1100), vorn::ScaledPixels(800)}};

    PulsingWindow()
    {
        cx.update([](vorn::App& app) { app.reduced_motion = false; });
        act([](VevuzUvorad&, vorn::Window&, auto& ccx) { ccx.notify(); });
        draw();
        find_damage();
    }
    void find_damage()
    {
        with_window([&](vorn::Window& window, vorn::App&) { benchmark::DoNotOptimize(damage.record(window.rendered_scene(), everything)); });
    }
    void wait_for_step()
    {
        cx.advance_clock(std::chrono::milliseconds(7));
        cx.run_until_parked();
        with_window([](vorn::Window& window, vorn::App& app) {
            if (window.invalidator().is_dirty()) {
                window.draw_and_present(app);
            } else if (window.needs_present()) {
                window.present();
            }
        });
        find_damage();
    }
};

void pulse_step_built(benchmark::State& state)
{
    PulsingWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        window.wait_for_step();
        state.ResumeTiming();
        window.act([](VevuzUvorad&, vorn::Window&, auto& ccx) { ccx.notify(); });
        window.draw();
        window.find_damage();
    }
}
BENCHMARK(pulse_step_built)->Unit(benchmark::kMicrosecond);

void pulse_step_shown(benchmark::State& state)
{
    PulsingWindow window;
    std::size_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.wait_for_step();
        state.ResumeTiming();
        bool const shown = window.cx.update([&](vorn::App& app) {
            bool stepped = false;
            (void)window.controller.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& ccx) {
                stepped = c.step_pulse(*window.handle, ccx).has_value();
            });
            return stepped;
        });
        window.with_window([&](vorn::Window& w, vorn::App& app) {
            if (shown) {
                w.present();
            } else {
                w.draw_and_present(app);
            }
        });
        built += shown ? 0 : 1;
        window.find_damage();
    }
    // Steps the window refused and a frame was built for instead: none while the bar rests.
    state.counters["built"] = static_cast<double>(built);
}
BENCHMARK(pulse_step_shown)->Unit(benchmark::kMicrosecond);

}  // namespace
