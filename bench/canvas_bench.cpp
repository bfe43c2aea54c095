// The canvas's geometry at the size the design plans for: 1,000 cards and 1,500 relations, the
// view fitted to all of them. A frame makes every relation line (a drag frame with the selection
// at its dragged places) and tests every card against the drawn area; a tray press searches the
// free spot among all the cards.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "workspace/canvas/camera.h"
#include "workspace/canvas/relations.h"

namespace {

using namespace workspace::canvas;

struct Board {
    std::vector<api::canvas::Card> cards;
    std::vector<api::canvas::Relation> relations;
    camera::Camera camera;
    selection::Selection selection;
};

constexpr camera::Extent stage{1440, 900};

Board board()
{
    Board b;
    for (int i = 0; i < 1000; ++i) {
        api::canvas::Card card;
        card.id = "card-" + std::to_string(i);
        card.position_x = (i % 40) * 340.0;
        card.position_y = (i / 40) * 290.0;
        card.width = 312;
        card.height = 253;
        b.cards.push_back(std::move(card));
    }
    for (int i = 0; i < 1500; ++i) {
        b.relations.push_back({"relation-" + std::to_string(i), b.cards[i % 1000].id, b.cards[(i * 7 + 13) % 1000].id,
                               static_cast<api::canvas::RelationKind>(i % 9), std::nullopt});
    }
    b.camera = camera::fitted({}, b.cards, stage);
    for (int i = 0; i < 20; ++i) {
        b.selection.press(b.cards[i * 37].id, true);
    }
    return b;
}

void BM_FrameLinesAndCulling(benchmark::State& state)
{
    Board const b = board();
    for (auto _ : state) {
        auto lines = relations::lines({b.cards, b.relations, b.camera, &b.selection, nullptr});
        auto const area = camera::drawn_area(b.camera, stage);
        std::size_t kept = 0;
        for (auto const& card : b.cards) {
            kept += camera::meets({card.position_x, card.position_y, card.width, card.height}, area) ? 1 : 0;
        }
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_FrameLinesAndCulling)->Unit(benchmark::kMicrosecond);

void BM_DragFrameLines(benchmark::State& state)
{
    Board const b = board();
    gesture::Move move;
    move.moved = true;
    move.offset = {42.4, -17.5};
    for (auto const& id : b.selection.ids) {
        auto const& card = b.cards[std::stoul(id.substr(5))];
        move.starts.push_back({id, card.position_x, card.position_y});
    }
    for (auto _ : state) {
        auto lines = relations::lines({b.cards, b.relations, b.camera, &b.selection, &move});
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_DragFrameLines)->Unit(benchmark::kMicrosecond);

void BM_TrayPressSpotSearch(benchmark::State& state)
{
    Board const b = board();
    std::vector<camera::Area> occupied;
    for (auto const& card : b.cards) {
        occupied.push_back({card.position_x, card.position_y, card.width, card.height});
    }
    for (auto _ : state) {
        auto spot = camera::open_position(b.camera, stage, occupied);
        benchmark::DoNotOptimize(spot);
    }
}
BENCHMARK(BM_TrayPressSpotSearch)->Unit(benchmark::kMillisecond);

}  // namespace
