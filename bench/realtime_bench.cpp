// Every frame the realtime socket receives is read as an envelope before it is routed, so its cost
// is paid once per streamed token; routing adds the task's wake-up and the operation's queue.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "realtime/link/envelope.h"
#include "realtime/realtime.h"
#include "realtime/tests/fake_link.h"
#include "runtime/executor.h"
#include "runtime/test_dispatcher.h"

namespace {

using namespace realtime;

std::string const token_frame =
    R"({"type":"token","operation_id":"chat_5b0e7c1e-8a51-4d59-9d2a-3f5d1c0e9b7a","run_id":"run_1","delta":{"text":"The rain had stopped by the time she reached the harbour"},"sequence":418})";

// A final result of a scene plan: 64 KiB of nested content before the keys the envelope wants.
std::string large_frame()
{
    std::string scenes;
    while (scenes.size() < 64 * 1024) {
        scenes += fmt::format(R"({}{{"title":"Scene {}","beats":["arrival","the letter","a quarrel \"at dusk\""],"words":{}}})",
                              scenes.empty() ? "" : ",", scenes.size(), scenes.size() % 997);
    }
    return fmt::format(R"({{"result":{{"scenes":[{}]}},"type":"final_result","operation_id":"intelligent_scenes_1"}})", scenes);
}

void EnvelopeOfAToken(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(link::read_envelope(token_frame));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * token_frame.size()));
}
BENCHMARK(EnvelopeOfAToken);

void EnvelopeOfALargeResult(benchmark::State& state)
{
    auto const frame = large_frame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(link::read_envelope(frame));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(EnvelopeOfALargeResult);

// Frames of three interleaved operations through the connection task to their queues.
void RouteStreamedTokens(benchmark::State& state)
{
    auto dispatcher = std::make_shared<runtime::TestDispatcher>(1);
    runtime::BackgroundExecutor background(dispatcher);
    auto opener = std::make_shared<testing_support::FakeOpener>();
    auto started = Realtime::create(opener, runtime::dispatcher_clock(dispatcher), 1);
    auto task = background.spawn(std::move(started.task));
    std::vector<operation::Operation> operations;
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        auto id = fmt::format("chat_{}", i);
        operations.push_back(operation::Operation::send(started.realtime, operation::Kind::Chat, id,
                                                        {fmt::format(R"({{"type":"chat_request","operation_id":"{}"}})", id), {}}));
        frames.push_back(fmt::format(R"({{"type":"token","operation_id":"{}","delta":{{"text":"word "}}}})", id));
    }
    dispatcher->run_until_parked();
    auto socket = opener->succeed();
    dispatcher->run_until_parked();
    std::int64_t routed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            socket->text(frames[static_cast<std::size_t>(i % 3)]);
        }
        dispatcher->run_until_parked();
        routed += 300;
        // Empty the operations' queues so they do not grow across iterations.
        for (auto& operation : operations) {
            auto drain = background.spawn([&operation]() -> runtime::Task<void> {
                for (int i = 0; i < 100; ++i) {
                    auto next = operation.next();
                    co_await std::move(next);
                }
            });
            dispatcher->run_until_parked();
        }
    }
    state.SetItemsProcessed(routed);
    operations.clear();
    task = runtime::Task<void>();
    dispatcher->run_until_parked();
}
BENCHMARK(RouteStreamedTokens);

}  // namespace
