// The card canvas drawn whole in a window at the size the design plans for: 1,000 cards of every
// kind and 1,500 relations read from the stand-in, the view fitted to all of them. A frame at rest
// redraws the stage, its cards, lines and controls; a pan frame moves the camera by a few pixels
// first, as a drag of the stage does each frame; a zoom frame takes a wheel step; a drag frame moves
// three selected cards; a frame with one card selected shows the action rail with its connect panel
// open; and a tick of writing a proposed card in is followed by the frame that shows it.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <optional>
#include <string>

#include "bench/headless_window.h"
#include "bench/signed_in_service.h"
#include "workspace/canvas/canvas.h"
#include "workspace/canvas/tests/canvas_view.h"
#include "workspace/canvas/writing.h"

namespace {

using standin::Json;
using workspace::canvas::Canvas;
using workspace::canvas::CanvasTestView;

constexpr std::string_view project = "project-salt-road";

// The seeded canvas of The Salt Road grown to 1,000 cards in rows of 40, each kind in turn, and
// 1,500 relations among them.
struct Seeded : bench::SignedInService {
    Seeded()
    {
        constexpr std::string_view kinds[] = {"character", "location", "lore", "plot", "item", "faction"};
        auto lock = service->lock();
        auto& canvas = library().canvases[std::string(project)];
        Json const model = canvas.cards.front();
        canvas.cards.clear();
        for (int i = 0; i < 1000; ++i) {
            Json card = model;
            card["id"] = fmt::format("card-{}", i);
            card["card_type"] = kinds[i % 6];
            card["title"] = fmt::format("{} {}", i % 3 == 0 ? "Harbour" : "Ilse", i);
            card["body"] = "<p>Tar, herring and salt memory along the quay.</p>";
            card["position_x"] = (i % 40) * 340.0;
            card["position_y"] = (i / 40) * 290.0;
            card["z_index"] = i;
            card["act_number"] = i % 6 == 3 ? Json(1 + i % 4) : Json(nullptr);
            canvas.cards.push_back(std::move(card));
        }
        canvas.relations.clear();
        constexpr std::string_view relation_kinds[] = {"located_in", "opposes", "owns", "related_to", "follows"};
        for (int i = 0; i < 1500; ++i) {
            canvas.relations.push_back(Json{{"id", fmt::format("relation-{}", i)},
                                            {"source_card_id", fmt::format("card-{}", i % 1000)},
                                            {"target_card_id", fmt::format("card-{}", (i * 7 + 13) % 1000)},
                                            {"relation_type", relation_kinds[i % 5]},
                                            {"label", i % 10 == 0 ? Json("arrives") : Json(nullptr)}});
        }
    }
};

Seeded& seeded()
{
    static Seeded service;
    return service;
}

struct CanvasWindow : bench::HeadlessWindow {
    std::optional<vorn::Entity<Canvas>> canvas;
    bool ready = false;

    CanvasWindow()
        : HeadlessWindow({vorn::px(1440), vorn::px(900)}, [](vorn::App& app) { app.set_global(api::GlobalRuntime{*seeded().runtime}); })
    {
        auto connection = seeded().connect();
        canvas = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<Canvas>([&](vorn::Context<Canvas>& c) {
                return Canvas(workspace::local::LocalStore::closed("benchmark"), connection, std::nullopt, std::string(project), window, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        bool const read = cx.run_until([&] { return bench::state_of(cx, *canvas).loaded() != nullptr; });
        draw();
        cx.update_entity(*canvas, [](Canvas& c, vorn::Context<Canvas>& ccx) { c.reset_view(ccx); });
        cx.run_until_parked();
        draw();
        draw();
        auto const* loaded = bench::state_of(cx, *canvas).loaded();
        ready = read && loaded && loaded->cards.size() == 1000 && loaded->relations.size() == 1500;
    }
    ~CanvasWindow() { canvas.reset(); }
};

// The primitives of the last frame drawn, reported beside its time.
void count_primitives(CanvasWindow const& window, benchmark::State& state)
{
    state.counters["primitives"] = static_cast<double>(window.platform->last_scene_primitives);
}

bool ready(CanvasWindow const& window, benchmark::State& state)
{
    if (!window.ready) {
        state.SkipWithError("the canvas did not read its 1,000 cards");
    }
    return window.ready;
}

// `by` for 40 frames, then `-by` for 40, and so on: a hand moving back and forth.
double to_and_fro(int& step, double by) { return (step++ / 40) % 2 == 0 ? by : -by; }

void BM_CanvasFrameAtRest(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    for (auto _ : state) {
        window.cx.update_entity(*window.canvas, [](Canvas&, vorn::Context<Canvas>& c) { c.notify(); });
        window.draw();
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasFrameAtRest)->Unit(benchmark::kMillisecond);

// The camera moved by 3 px a frame, back and forth, then the frame drawn.
void BM_CanvasPanFrame(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    int step = 0;
    for (auto _ : state) {
        double const dx = to_and_fro(step, 3.0);
        window.cx.update_entity(*window.canvas, [&](Canvas& c, vorn::Context<Canvas>& ccx) {
            auto next = CanvasTestView::of(c).viewport.camera();
            next.x += dx;
            c.look(next, ccx);
        });
        window.draw();
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasPanFrame)->Unit(benchmark::kMillisecond);

// A wheel step about the stage's middle, in and out in turn, then the frame drawn.
void BM_CanvasZoomFrame(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    int step = 0;
    for (auto _ : state) {
        double const factor = step++ % 2 == 0 ? workspace::canvas::camera::zoom_in_step : 1 / workspace::canvas::camera::zoom_in_step;
        window.cx.update_entity(*window.canvas, [&](Canvas& c, vorn::Context<Canvas>& ccx) {
            c.look(workspace::canvas::camera::zoom_at(CanvasTestView::of(c).viewport.camera(), {720, 430}, factor), ccx);
        });
        window.draw();
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasZoomFrame)->Unit(benchmark::kMillisecond);

// Three selected cards dragged by a world unit a frame, back and forth, as the pointer moves them.
void BM_CanvasDragFrame(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    window.cx.update_entity(*window.canvas, [](Canvas& c, vorn::Context<Canvas>&) {
        workspace::canvas::gesture::Move move;
        move.moved = true;
        move.card = "card-500";
        for (auto const* id : {"card-499", "card-500", "card-501"}) {
            CanvasTestView::of(c).selection.add({id});
            auto const* shown = c.card(id);
            move.starts.push_back({shown->id, shown->position_x, shown->position_y});
        }
        CanvasTestView::gesture(c) = std::move(move);
    });
    window.draw();
    int step = 0;
    for (auto _ : state) {
        double const dx = to_and_fro(step, 1.0);
        window.cx.update_entity(*window.canvas, [&](Canvas& c, vorn::Context<Canvas>& ccx) {
            std::get<workspace::canvas::gesture::Move>(*CanvasTestView::gesture(c)).offset.x += dx;
            ccx.notify();
        });
        window.draw();
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasDragFrame)->Unit(benchmark::kMillisecond);

// One card selected with the rail's connect panel open beside it, the frame redrawn.
void BM_CanvasRailConnectFrame(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    window.with_window([&](vorn::Window& w, vorn::App& app) {
        app.update_entity(*window.canvas, [&](Canvas& c, vorn::Context<Canvas>& ccx) {
            CanvasTestView::of(c).selection = workspace::canvas::selection::Selection{std::vector<api::canvas::CardId>{"card-500"}};
            c.press_rail(workspace::canvas::action_rail::RailPanel::Connect, w, ccx);
        });
    });
    window.draw();
    window.draw();
    for (auto _ : state) {
        window.cx.update_entity(*window.canvas, [](Canvas&, vorn::Context<Canvas>& c) { c.notify(); });
        window.draw();
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasRailConnectFrame)->Unit(benchmark::kMillisecond);

// A proposed card written in: one tick of the canvas chat's writing (its next 32 characters, which
// the canvas adds to the text the card shows), then the frame that shows them. The body is 6,000
// characters, written again from its start each time it is done.
void BM_CanvasWriteInTickFrame(benchmark::State& state)
{
    CanvasWindow window;
    if (!ready(window, state)) {
        return;
    }
    std::string body;
    while (workspace::canvas::writing::characters(body) < 6000) {
        body += "Tar, herring and salt memory; the harbour of Vell \u00e9. ";
    }
    using workspace::canvas::chat::CanvasChat;
    auto const chat = CanvasTestView::of(bench::state_of(window.cx, *window.canvas)).links.chat();
    auto start = [&] {
        window.cx.update_entity(chat, [&](CanvasChat& c, vorn::Context<CanvasChat>& ccx) {
            c.execution.emplace();
            c.execution->card_text = body;
            c.execution->writing_card = "card-500";
            ccx.emit(workspace::canvas::chat::CanvasChatEvent{workspace::canvas::chat::WritingStarted{"card-500"}});
        });
    };
    start();
    window.draw();
    for (auto _ : state) {
        bool const more = window.cx.update_entity(chat, [](CanvasChat& c, vorn::Context<CanvasChat>& ccx) { return c.reveal(ccx); });
        window.draw();
        if (!more) {
            state.PauseTiming();
            start();
            window.draw();
            state.ResumeTiming();
        }
    }
    count_primitives(window, state);
}
BENCHMARK(BM_CanvasWriteInTickFrame)->Unit(benchmark::kMillisecond);

}  // namespace
