// The panel beside the page. The two panels are stand-ins of a few rows each, so that the figures
// are the page's and the `Beside`'s: the chat and the outline draw themselves at their own cost.

#include <chrono>
#include <optional>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/editing_trace.h"
#include "bench/headless_window.h"
#include "editor/editor.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"
#include "workspace/side_panel/beside.h"
#include "workspace/side_panel/side_panel.h"

namespace {

using namespace std::chrono_literals;
using workspace::side_panel::beside::Beside;
using workspace::side_panel::beside::ShownPanel;

// Draws twelve lines made from its label, so "Chat" gives "Chat row 1" to "Chat row 12", with no
// state that changes between frames.
struct Rows {
    // A view, not a copy: the characters must outlive the entity, as the literals "Chat" and
    // "Scene" do.
    std::string_view what;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Rows>&)
    {
        vorn::Div column = vorn::div().flex().flex_col().size_full().gap(vorn::px(8));
        for (int i = 0; i < 12; ++i) {
            column = std::move(column).child(vorn::SharedString(fmt::format("{} row {}", what, i + 1)));
        }
        return vorn::into_any_element(std::move(column));
    }
};

// The page with the panel beside it, as the writing view lays them out.
struct Sheet {
    vorn::Entity<editor::Editor> page;
    vorn::Entity<Beside> beside;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Sheet>&)
    {
        // The page's box is the flexible one, so it takes whatever width `beside` leaves and is
        // laid out again when that width changes.
        return vorn::into_any_element(
            vorn::div().flex().size_full().child(vorn::div().flex_1().h_full().child(vorn::AnyView(page))).child(vorn::AnyView(beside)));
    }
};

// Both panels are made once and their handles kept, so that `show` switches between living
// entities and a measured swap includes no making of them.
struct Window : bench::HeadlessWindow {
    std::optional<vorn::Entity<Sheet>> sheet;
    std::optional<vorn::Entity<Rows>> chat;
    std::optional<vorn::Entity<Rows>> outline;

    Window() : HeadlessWindow({vorn::px(1440), vorn::px(900)})
    {
        sheet = with_window([&](vorn::Window& window, vorn::App& app) {
            // Set before anything is shown, since `sliding_frame` needs a slide to stop part way
            // through.
            app.reduced_motion = false;
            auto page = app.new_entity<editor::Editor>([&](vorn::Context<editor::Editor>& c) { return editor::Editor::create(bench::page(), window, c); });
            auto beside = app.new_entity<Beside>([&](vorn::Context<Beside>& c) { return Beside(c.focus_handle()); });
            chat = app.new_entity<Rows>([](auto&) { return Rows{"Chat"}; });
            outline = app.new_entity<Rows>([](auto&) { return Rows{"Scene"}; });
            auto made = app.new_entity<Sheet>([&](vorn::Context<Sheet>&) { return Sheet{page, beside}; });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        // One frame with no panel given yet, so the first `show` starts from a page already laid
        // out on its own.
        draw();
    }

    // An empty `panel` passes nullopt on to the `Beside`. Nothing is drawn here: the caller draws
    // the frame after it.
    void show(std::optional<vorn::Entity<Rows>> const& panel, bool is_chat)
    {
        // The handle is copied out, so the read of the sheet has ended before the update begins.
        auto const beside = cx.read_entity(*sheet, [](Sheet const& s, vorn::App&) { return s.beside; });
        cx.update_entity(beside, [&](Beside& b, vorn::Context<Beside>& c) {
            b.show(panel ? std::optional(ShownPanel{vorn::AnyView(*panel), is_chat}) : std::nullopt, c);
        });
    }
};

// The clock held 60 ms into the 120 ms slide: every frame draws the panel part way in.
void sliding_frame(benchmark::State& state)
{
    Window window;
    window.show(window.chat, true);
    window.cx.advance_clock(60ms);
    auto const beside = window.cx.read_entity(*window.sheet, [](Sheet const& s, vorn::App&) { return s.beside; });
    for (auto _ : state) {
        // The clock stays where it is through the loop, so nothing moves by itself; the
        // notification asks for the new render that the draw then measures.
        window.cx.update_entity(beside, [](Beside&, vorn::Context<Beside>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(sliding_frame)->Unit(benchmark::kMillisecond);

// The chat and the outline replace each other at once, each followed by its frame.
void swap_to_frame(benchmark::State& state)
{
    Window window;
    window.show(window.chat, true);
    // 200 ms is past the 120 ms slide, so the frame below, drawn before timing starts, has the
    // chat fully in and the loop measures swaps alone.
    window.cx.advance_clock(200ms);
    window.draw();
    // The chat is already showing, so the first pass must pick the outline; starting from true
    // would show the chat over itself.
    bool chat = false;
    for (auto _ : state) {
        window.show(chat ? window.chat : window.outline, chat);
        window.draw();
        chat = !chat;
    }
}
BENCHMARK(swap_to_frame)->Unit(benchmark::kMillisecond);

// The list is built once, outside the timing, and no window is needed.
void caret_scenes_of_500(benchmark::State& state)
{
    std::vector<workspace::outline::scenes::OutlineScene> scenes;
    for (std::uint32_t i = 0; i < 500; ++i) {
        workspace::outline::scenes::OutlineScene scene{.title = fmt::format("Scene {}", i + 1),
                                                      .summary = "Ilse waits on the quay for the boats, counting the gulls on the wall.",
                                                      .characters = {"Ilse", "Oren"},
                                                      .key = workspace::outline::scenes::Local{i}};
        // Ten scenes to a page by integer division: 0 to 9 fall on page 1, and 499 on page 50.
        scene.page_number = i / 10 + 1;
        // Only the 250 even scenes are given a position, so the list mixes both kinds.
        if (i % 2 == 0) {
            scene.position = i;
        }
        scenes.push_back(std::move(scene));
    }
    for (auto _ : state) {
        // The result is otherwise unused; this keeps the optimizer from dropping the work.
        benchmark::DoNotOptimize(workspace::side_panel::caret_scenes(scenes));
    }
}
BENCHMARK(caret_scenes_of_500)->Unit(benchmark::kMicrosecond);

}  // namespace
