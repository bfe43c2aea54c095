#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "presence/puff.h"
#include "presence/rig.h"

// The companion's figure is repainted every display frame while it moves, on the main thread,
// so one frame (a sixtieth of a second of the rig, its frame, its box and its pixels) must stay
// within 1 ms of CPU at its largest: scale 2, halfway through a morph from the arrow to the
// spinner, in full flight with its trail of droplets at 900 px/s. Beside it the frame of a figure
// at rest and of the pop's smoke, for comparison.
namespace {

using presence::rig::Look;
using presence::rig::Rig;

constexpr auto sixtieth = std::chrono::nanoseconds(16'666'667);
constexpr std::uint32_t screen_width = 3840;
constexpr std::uint32_t screen_height = 2160;

// A rig flying at 900 px/s (its trail full from 850 px/s) with its look half turned from the
// arrow to the spinner (27 steps, 0.112 s, after the change).
Rig largest()
{
    constexpr auto step = std::chrono::nanoseconds(4'166'667);
    auto flying = [](Rig& rig) {
        rig.move_to(true, 100, 600);
        rig.move_to(false, 1000, 600);
    };
    Rig dry;
    flying(dry);
    int steps = 0;
    while (std::hypot(dry.velocity().x, dry.velocity().y) < 900 && steps < 240) {
        dry.advance(step);
        ++steps;
    }
    Rig rig;
    rig.set_state(Look::Thinking);
    for (int i = steps; i < 27; ++i) {
        rig.advance(step);
    }
    flying(rig);
    for (int i = 0; i < steps; ++i) {
        rig.advance(step);
    }
    return rig;
}

void run_frame(benchmark::State& state, Rig const& start)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        Rig rig = start;
        rig.advance(sixtieth);
        presence::rig::Frame const frame = rig.frame();
        auto const box = frame.covered(2, screen_width, screen_height);
        presence::Pixels const pixels = frame.paint(*box, 2);
        bytes = pixels.size();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["bytes"] = double(bytes);
}

void BM_FrameAtItsLargest(benchmark::State& state)
{
    Rig const rig = largest();
    state.counters["weight_of_arrow"] = rig.frame().weights[0];
    state.counters["speed_px_s"] = std::hypot(rig.velocity().x, rig.velocity().y);
    run_frame(state, rig);
}
BENCHMARK(BM_FrameAtItsLargest)->Unit(benchmark::kMicrosecond);

void BM_FrameAtRest(benchmark::State& state)
{
    Rig rig;
    rig.move_to(true, 600, 400);
    run_frame(state, rig);
}
BENCHMARK(BM_FrameAtRest)->Unit(benchmark::kMicrosecond);

// The smoke 0.2 s into the pop, in the box its circles need, at scale 2.
void BM_PopFrame(benchmark::State& state)
{
    presence::puff::Puff const puff(0x5eed, 36);
    for (auto _ : state) {
        auto const cloud = puff.cloud(609.5, 407, std::chrono::milliseconds(200));
        presence::Box const box = *cloud.covered(2, screen_width, screen_height);
        presence::Pixels const pixels = cloud.paint(true, box, 2);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
