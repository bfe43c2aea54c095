// Replays a real editing trace (a blog post written character by character) into our shared text,
// one transaction per recorded transaction, then encodes the whole document and decodes it into a
// new one. The same work done by yjs on Node is measured in the same run and reported beside it.
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include "bench/paths.h"
#include "collab/yjs/types.h"

namespace {

using namespace collab::yjs;

struct Patch {
    std::uint64_t position;
    std::uint64_t deleted;
    std::string inserted;
};

struct Trace {
    std::vector<std::vector<Patch>> transactions;
    std::string end;
    std::size_t patches = 0;
};

// Positions in the trace count code points; ours count UTF-16 units. They agree for this trace,
// which has no character above U+FFFF; a trace that has one is refused rather than misread.
void check_units(std::string const& text)
{
    for (unsigned char c : text) {
        if (c >= 0xF0) {
            throw std::runtime_error("the trace holds characters outside the basic plane");
        }
    }
}

Trace const& trace()
{
    static Trace const loaded = [] {
        gzFile file = gzopen(bench::editing_trace(), "rb");
        if (!file) {
            throw std::runtime_error(std::string("cannot open ") + bench::editing_trace());
        }
        std::string text;
        std::array<char, 1 << 16> buffer;
        int read = 0;
        while ((read = gzread(file, buffer.data(), buffer.size())) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(read));
        }
        gzclose(file);
        auto json = nlohmann::json::parse(text);
        Trace trace;
        trace.end = json["endContent"].get<std::string>();
        for (auto const& txn : json["txns"]) {
            auto& patches = trace.transactions.emplace_back();
            for (auto const& patch : txn["patches"]) {
                patches.push_back({patch[0].get<std::uint64_t>(), patch[1].get<std::uint64_t>(), patch[2].get<std::string>()});
                check_units(patches.back().inserted);
                ++trace.patches;
            }
        }
        return trace;
    }();
    return loaded;
}

std::unique_ptr<Doc> replay()
{
    auto doc = std::make_unique<Doc>(1);
    Text text = collab::yjs::text(*doc, "text");
    for (auto const& patches : trace().transactions) {
        doc->transact([&](Transaction& transaction) {
            for (auto const& patch : patches) {
                if (patch.deleted > 0) {
                    text.remove(transaction, patch.position, patch.deleted);
                }
                if (!patch.inserted.empty()) {
                    text.insert(transaction, patch.position, patch.inserted);
                }
            }
        });
    }
    return doc;
}

void ReplayTrace(benchmark::State& state)
{
    trace();  // read before timing
    for (auto _ : state) {
        auto doc = replay();
        benchmark::DoNotOptimize(doc.get());
    }
    auto doc = replay();
    if (text(*doc, "text").to_string() != trace().end) {
        state.SkipWithError("the replay did not reach the end content");
    }
    state.counters["patches"] = static_cast<double>(trace().patches);
}
BENCHMARK(ReplayTrace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void EncodeDocument(benchmark::State& state)
{
    auto doc = replay();
    Bytes update;
    for (auto _ : state) {
        update = doc->encode_state_as_update();
        benchmark::DoNotOptimize(update.data());
    }
    state.counters["bytes"] = static_cast<double>(update.size());
}
BENCHMARK(EncodeDocument)->Unit(benchmark::kMillisecond);

void DecodeDocument(benchmark::State& state)
{
    Bytes const update = replay()->encode_state_as_update();
    for (auto _ : state) {
        Doc copy(2);
        if (!copy.apply_update(update)) {
            state.SkipWithError("the update did not apply");
        }
        benchmark::DoNotOptimize(&copy);
    }
    Doc copy(2);
    (void)copy.apply_update(update);
    if (text(copy, "text").to_string() != trace().end) {
        state.SkipWithError("the decoded copy differs");
    }
}
BENCHMARK(DecodeDocument)->Unit(benchmark::kMillisecond);

// yjs 13.6 on Node doing the same three steps; its best of five runs, reported as manual times.
void Yjs(benchmark::State& state, char const* step)
{
    static nlohmann::json const figures = [] {
        std::string command = std::string("node ") + bench::yjs_bench() + " " + bench::editing_trace() + " 5";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 4096> buffer;
        while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) {
            out += buffer.data();
        }
        return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
    }();
    if (!figures.is_object()) {
        state.SkipWithError("node with yjs did not run (testing/ set up?)");
        return;
    }
    for (auto _ : state) {
        state.SetIterationTime(figures[step].get<double>() / 1000.0);
    }
    if (std::string(step) == "encode") {
        state.counters["bytes"] = figures["bytes"].get<double>();
    }
}
BENCHMARK_CAPTURE(Yjs, ReplayTrace, "apply")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Yjs, EncodeDocument, "encode")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Yjs, DecodeDocument, "decode")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
