// The application core under load: entity churn, one flush fanning out to a million observers,
// and many short main-thread tasks. Everything runs on the deterministic test dispatcher, so the
// figures measure the core itself, not thread scheduling.

#include <vector>

#include <benchmark/benchmark.h>

#include "vorn/application/test_app_context.h"

namespace {

struct Counter {
    int value = 0;
};

void BM_CreateUpdateRelease100kEntities(benchmark::State& state)
{
    vorn::TestAppContext cx(0);
    for (auto _ : state) {
        cx.update([](vorn::App& app) {
            // Local to the update's callback, so the handles are dropped inside the timed
            // iteration and release is part of the figure. Moved outside the loop, the states
            // would outlive the iteration.
            std::vector<vorn::Entity<Counter>> entities;
            entities.reserve(100'000);
            for (int i = 0; i < 100'000; ++i) {
                entities.push_back(app.new_entity<Counter>([i](vorn::Context<Counter>&) { return Counter{i}; }));
            }
            for (auto const& entity : entities) {
                // The inner cx is the counter's own context and hides the test context of the same
                // name. Nothing observes these counters, so the notifications reach no callback.
                app.update_entity(entity, [](Counter& counter, vorn::Context<Counter>& cx) {
                    ++counter.value;
                    cx.notify();
                });
            }
        });  // the handles went at the end of the update; its flush releases every state
    }
    // One item is an entity's whole life: created, updated once and released.
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_CreateUpdateRelease100kEntities)->Unit(benchmark::kMillisecond);

void BM_OneFlushNotifiesAMillionObservers(benchmark::State& state)
{
    vorn::TestAppContext cx(0);
    std::vector<vorn::Entity<Counter>> entities;
    // The subscriptions are held until the function ends, so the observers stay registered through
    // every iteration.
    std::vector<vorn::Subscription> subscriptions;
    long calls = 0;
    cx.update([&](vorn::App& app) {
        entities.reserve(100'000);
        subscriptions.reserve(1'000'000);
        for (int i = 0; i < 100'000; ++i) {
            entities.push_back(app.new_entity<Counter>([](vorn::Context<Counter>&) { return Counter{}; }));
            for (int j = 0; j < 10; ++j) {
                subscriptions.push_back(app.new_observer(entities.back().entity_id(), [&calls](vorn::App&) {
                    ++calls;
                    // True keeps the observer registered; the count checked after the loop needs
                    // it to be called again in each iteration.
                    return true;
                }));
            }
        }
    });
    for (auto _ : state) {
        // All 100,000 notifications are made in one update, so they share its flush; with ten
        // observers each, that gives 1,000,000 calls.
        cx.update([&](vorn::App& app) {
            for (auto const& entity : entities) {
                app.notify(entity.entity_id());
            }
        });
    }
    // Three iterations, for example, must give 3,000,000 calls; any other count turns the result
    // into an error.
    if (calls != static_cast<long>(state.iterations()) * 1'000'000) {
        state.SkipWithError("not every observer was called");
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_OneFlushNotifiesAMillionObservers)->Unit(benchmark::kMillisecond);

void BM_Spawn100kForegroundTasks(benchmark::State& state)
{
    vorn::TestAppContext cx(0);
    auto executor = cx.update([](vorn::App& app) { return app.foreground_executor(); });
    long completed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            executor
                .spawn([&completed]() -> vorn::Task<void> {
                    ++completed;
                    co_return;
                })
                .detach();
        }
        // The detached tasks are run to completion here, inside the timing. Without it they would
        // pile up across iterations and the count below would not match.
        cx.run_until_parked();
    }
    if (completed != static_cast<long>(state.iterations()) * 100'000) {
        state.SkipWithError("not every task completed");
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Spawn100kForegroundTasks)->Unit(benchmark::kMillisecond);

}  // namespace
