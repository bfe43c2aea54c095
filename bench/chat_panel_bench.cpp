// The chat panel on the CPU. With a transcript of 200 messages, a streamed chunk of the answer
// must reach the next frame within 2 ms, and so must a frame scrolled by the wheel; the snapshot
// a lens turn takes of a 100,000-word page must be made within 5 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/chat_panel_screen.h"
#include "bench/long_page.h"
#include "workspace/chat/editor_snapshot.h"

namespace {

using namespace workspace::chat;
using Panel = bench::ChatPanelScreen::Panel;
using Cx = bench::ChatPanelScreen::Cx;

constexpr std::size_t transcript_messages = 200;

// A conversation about the page: the writer's questions and answers of a few paragraphs with
// emphasis and a list, as the service writes them.
std::vector<Message> transcript()
{
    std::vector<Message> messages;
    for (std::size_t n = 0; messages.size() < transcript_messages; ++n) {
        messages.push_back(Message{.text = "How does scene " + std::to_string(n) + " read?", .from_writer = true});
        messages.push_back(Message{.text = "Scene " + std::to_string(n) +
                                           " opens on **the smell of tar** and herring, and the boats rock against the wall.\n\n"
                                           "- Mara counts the lamps as they go out.\n- The gulls keep to the harbour wall.\n\n"
                                           "The close is quieter: the tide comes back and nobody speaks of it."});
    }
    return messages;
}

void start_answer(Panel& p, Cx& cx)
{
    auto task = cx.spawn([](vorn::WeakEntity<Panel>, vorn::AsyncApp) -> vorn::Task<void> { co_return; });
    ChatPanelTestView::of(p).answering.emplace(turn::answering::Answering{turn::answering::PlainTurn{}, {}, {}, {}, std::nullopt, {}, {}, std::move(task),
                                                   cx->background_executor().now(), {}});
    ChatPanelTestView::of(p).answering->write("The harbour scene opens on the smell of tar and herring, and", std::nullopt, cx->background_executor().now());
}

void BM_StreamedChunkToFrame(benchmark::State& state)
{
    bench::ChatPanelScreen chat;
    chat.update([](Panel& p, vorn::Window&, Cx& cx) {
        ChatPanelTestView::of(p).messages = transcript();
        start_answer(p, cx);
    });
    for (int i = 0; i < 3; ++i) {
        chat.frame();
    }
    std::size_t chunks = 0;
    for (auto _ : state) {
        chat.update([](Panel& p, vorn::Window&, Cx& cx) { ChatPanelTestView::of(p).answering->write(" the boats rock", std::nullopt, cx->background_executor().now()); });
        chat.frame();
        // A long answer starts again, so that every chunk lands on an answer of a usual length.
        if (++chunks % 200 == 0) {
            state.PauseTiming();
            chat.update([](Panel& p, vorn::Window&, Cx& cx) { start_answer(p, cx); });
            chat.frame();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StreamedChunkToFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ScrolledTranscriptFrame(benchmark::State& state)
{
    bench::ChatPanelScreen chat;
    chat.update([](Panel& p, vorn::Window&, Cx&) { ChatPanelTestView::of(p).messages = transcript(); });
    chat.frame();
    chat.frame();
    float middle = 0.0f;
    chat.update([&](Panel& p, vorn::Window&, Cx&) {
        ChatPanelTestView::of(p).follow = follow::Free{};
        middle = -ChatPanelTestView::of(p).scroll.max_offset().height.value / 2.0f;
    });
    if (middle == 0.0f) {
        state.SkipWithError("the transcript does not scroll");
        return;
    }
    bool down = false;
    for (auto _ : state) {
        // A wheel step of 40 px up or down around the middle of the transcript.
        chat.update([&](Panel& p, vorn::Window&, Cx&) { ChatPanelTestView::of(p).scroll.set_offset({vorn::px(0), vorn::px(middle - (down ? 40.0f : 0.0f))}); });
        down = !down;
        chat.frame();
    }
}
BENCHMARK(BM_ScrolledTranscriptFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PageSnapshot(benchmark::State& state)
{
    auto const page = bench::long_page();
    editor_snapshot::PageLine const line{"project-1", "page-1", 1};
    for (auto _ : state) {
        auto snapshot = editor_snapshot::snapshot(page, 0, 0, line);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_PageSnapshot)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
