// Copying UI strings and a disabled log record.

#include <benchmark/benchmark.h>

#include "util/log.h"
#include "util/shared_string.h"

namespace {

// Copying UI strings happens for every element id and label of every frame.
void copy_shared_string(benchmark::State& state)
{
    util::SharedString const text(std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) {
        util::SharedString copy = text;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(copy_shared_string)->Arg(8)->Arg(64);

// A filtered-out record must cost next to nothing: hot paths log at debug level.
void disabled_log_record(benchmark::State& state)
{
    util::log::init(util::log::Filter::parse("warn,vorn::window=info"), util::log::Style::never);
    for (auto _ : state) {
        util::log::debug("vorn::window::frame", "drew frame {}", 1);
    }
}
BENCHMARK(disabled_log_record);

}  // namespace
