// The canvas's geometry at the size the design plans for: 1,000 cards and 1,500 relations, the
// view fitted to all of them. A frame makes every relation line (a drag frame with the selection
// at its dragged places) and tests every card against the drawn area; a tray press searches the
// free spot among all the cards; the rail's part of a frame searches every card for a query. A
// card written in by the canvas chat takes its next 32 characters each tick, and a request shows
// the companion twelve selected cards of 6,000 characters cut to their limits.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "workspace/canvas/action_rail.h"
#include "workspace/canvas/camera.h"
#include "workspace/canvas/connect.h"
#include "workspace/canvas/relations.h"
#include "workspace/canvas/writing.h"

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
        card.title = (i % 3 == 0 ? "Harbour " : "Ilse ") + std::to_string(i);
        card.card_type = static_cast<api::canvas::CardKind>(i % 6);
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
    // Kept across frames as the canvas keeps it: the ends are found in the first.
    relations::LineEnds ends;
    for (auto _ : state) {
        auto lines = ends.lines({b.cards, b.relations, b.camera, &b.selection, nullptr}, 0);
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
    for (auto const& id : b.selection.ids()) {
        auto const& card = b.cards[std::stoul(id.substr(5))];
        move.starts.push_back({id, card.position_x, card.position_y});
    }
    relations::LineEnds ends;
    for (auto _ : state) {
        auto lines = ends.lines({b.cards, b.relations, b.camera, &b.selection, &move}, 0);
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

// The rail's part of a frame with the one-card connect panel open: the rail and panel placed
// from the last frame's bounds, and the targets of a typed query lower-cased across every card.
void BM_RailAndConnectPanelFrame(benchmark::State& state)
{
    Board const b = board();
    std::vector<api::canvas::CardId> const one{b.cards[37].id};
    api::canvas::Card const& card = b.cards[37];
    camera::Area const area{card.position_x, card.position_y, card.width, card.height};
    std::vector<action_rail::Box> const obstacles{{1380, 300, 48, 300}, {464, 820, 512, 64}};
    action_rail::Recorded const recorded{{0, 40, stage.width, stage.height}, std::nullopt, obstacles[0], obstacles[1]};
    for (auto _ : state) {
        auto const rail = action_rail::place_rail(area, b.camera, stage, obstacles);
        auto const panel = action_rail::place_panel(rail, recorded, 16);
        auto const targets = connect::targets(connect::query_of(" Harb "), b.cards, one);
        benchmark::DoNotOptimize(panel);
        benchmark::DoNotOptimize(targets.data());
    }
}
BENCHMARK(BM_RailAndConnectPanelFrame)->Unit(benchmark::kMicrosecond);

// One tick of writing a proposed card in, at its slowest: the last chunk of a 6,000-character
// body (the tick counts its way to the characters already written), added to the text the card
// shows among the 1,000 cards' entries.
void BM_WriteInTick(benchmark::State& state)
{
    Board const b = board();
    std::string body;
    while (writing::characters(body) < 6000) {
        body += "Tar, herring and salt memory; the harbour of Vell \u00e9. ";
    }
    std::map<api::canvas::CardId, std::string> written_in;
    for (auto const& card : b.cards) {
        written_in.emplace(card.id, std::string());
    }
    std::size_t const revealed = writing::characters(body) - 32;
    for (auto _ : state) {
        auto piece = writing::chunk(body, revealed, 32);
        auto& entry = written_in.at(b.cards[500].id);
        entry.assign(piece);
        benchmark::DoNotOptimize(entry.data());
    }
}
BENCHMARK(BM_WriteInTick)->Unit(benchmark::kMicrosecond);

// The cut cards of a request on twelve selected cards of 6,000 characters: the focus card in full
// and ten references, each title and body cut to its limit.
void BM_ContextOfTwelveCards(benchmark::State& state)
{
    std::vector<api::canvas::Card> cards(12);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i].id = "card-" + std::to_string(i);
        cards[i].title = std::string(300, 'T');
        while (writing::characters(cards[i].body) < 6000) {
            cards[i].body += "Apprentice cartographer, eleven & stubborn. ";
        }
    }
    for (auto _ : state) {
        realtime::chat::CanvasContext context;
        context.target = writing::context_card(cards[0], writing::focus_body_limit);
        for (std::size_t i = 1; i <= writing::most_references; ++i) {
            context.references.push_back(writing::context_card(cards[i], writing::reference_body_limit));
        }
        benchmark::DoNotOptimize(context.references.data());
    }
}
BENCHMARK(BM_ContextOfTwelveCards)->Unit(benchmark::kMicrosecond);

}  // namespace
