// The chat's sessions and files on the CPU: a frame of the sessions menu listing 50 sessions within
// 4 ms, a wheel step in the files dialog's list of 1,000 entries within 2 ms, and the transcript
// rebuilt from 200 stored messages with their metadata within 10 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/chat_panel_screen.h"
#include "util/json.h"

namespace {

using namespace workspace::chat;
using Panel = bench::ChatPanelScreen::Panel;
using Cx = bench::ChatPanelScreen::Cx;

// The number makes the id and title distinct: 3 gives "chat-3" and "Harbour notes 3". The project
// is the one the panel was opened with.
api::chat_sessions::ChatSession chat_session(std::size_t n)
{
    return {"chat-" + std::to_string(n), "project-1", "Harbour notes " + std::to_string(n), false, {}, {}};
}

void BM_SessionsMenuFrame(benchmark::State& state)
{
    bench::ChatPanelScreen chat;
    chat.update([](Panel& p, vorn::Window& window, Cx& cx) {
        for (std::size_t n = 0; n < 50; ++n) {
            ChatPanelTestView::of(p).sessions.push_back(chat_session(n));
        }
        // The current session is a copy of the fourth one listed, set before the menu opens.
        ChatPanelTestView::of(p).session = ChatPanelTestView::of(p).sessions[3];
        p.open_sessions(window, cx);
    });
    chat.frame();
    chat.frame();
    // Without an open menu the loop would time a plain panel and report a flattering number, so
    // the benchmark ends with an error instead.
    if (!chat.screen.cx.read_entity(*chat.made, [](Panel const& p, vorn::App&) { return ChatPanelTestView::of(p).title_menu.open.has_value(); })) {
        state.SkipWithError("the sessions menu did not open");
        return;
    }
    for (auto _ : state) {
        // Not an empty step: update() notifies the panel after the callback, so the next frame has
        // a changed panel to draw.
        chat.update([](Panel&, vorn::Window&, Cx&) {});
        chat.frame();
    }
}
BENCHMARK(BM_SessionsMenuFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ScrolledFilesListFrame(benchmark::State& state)
{
    bench::ChatPanelScreen chat;
    chat.update([](Panel& p, vorn::Window&, Cx& cx) {
        files::Entries entries;
        for (std::size_t n = 0; n < 1'000; ++n) {
            entries.push_back({"file-" + std::to_string(n), "plans/scene-" + std::to_string(n) + "-harbour-at-night.md"});
        }
        // Session, listing and dialog are put in by hand, so the list is there without asking the
        // service for it.
        ChatPanelTestView::of(p).session = chat_session(1);
        ChatPanelTestView::of(p).files.listing = files::listing::Listed{std::move(entries)};
        ChatPanelTestView::of(p).files.dialog = files::FilesDialog{std::nullopt, cx->focus_handle(), std::nullopt, vorn::ScrollHandle()};
    });
    // The scroll handle is new, and its range is known only once the list has been laid out, so
    // frames are drawn before the range is read.
    chat.frame();
    chat.frame();
    float middle = 0.0f;
    // Offsets are negative further down the list. A range of 30,000 px gives a middle of -15,000,
    // and the loop then alternates between -15,000 and -15,040. A list that fits its dialog gives
    // zero, which is refused below because its frames would not scroll.
    chat.update([&](Panel& p, vorn::Window&, Cx&) { middle = -ChatPanelTestView::of(p).files.dialog->list_scroll.max_offset().height.value / 2.0f; });
    if (middle == 0.0f) {
        state.SkipWithError("the files list does not scroll");
        return;
    }
    bool down = false;
    for (auto _ : state) {
        // The offset changes on every pass, so no frame repeats the position of the one before it.
        chat.update([&](Panel& p, vorn::Window&, Cx&) {
            ChatPanelTestView::of(p).files.dialog->list_scroll.set_offset({vorn::px(0), vorn::px(middle - (down ? 40.0f : 0.0f))});
        });
        down = !down;
        chat.frame();
    }
}
BENCHMARK(BM_ScrolledFilesListFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The answers carry their operation, their reasoning and the agents that worked on them.
api::chat_sessions::ChatSessionWithMessages stored_session()
{
    api::chat_sessions::ChatSessionWithMessages opened{chat_session(7), {}};
    // Each pass adds a question and its answer, so the count meets 200 exactly after n = 99, with
    // ids from m-0 to m-199.
    for (std::size_t n = 0; opened.messages.size() < 200; ++n) {
        using api::chat_sessions::ChatRole;
        opened.messages.push_back({"m-" + std::to_string(2 * n), ChatRole::user, "How does scene " + std::to_string(n) + " read?",
                                   std::nullopt, {}});
        // The first literal stops inside the quoted id and the second closes it, so n = 7 yields
        // "op-7".
        std::string const meta = R"({"ai_operation_id":"op-)" + std::to_string(n) +
                                 R"(","reasoning":"Reading the scene's paragraphs and their first sentences.",)"
                                 R"("agents":[{"agent_id":"agent-1","label":"Reader","status":"completed","findings":2}]})";
        // The parsed document is kept in a variable so that it is still alive while its root is
        // read.
        auto const document = util::json::parse(meta).value();
        auto read = api::chat_meta::MessageMeta::read(document.root());
        // Metadata that cannot be read leaves the answer without any, and the message is still
        // added.
        opened.messages.push_back({"m-" + std::to_string(2 * n + 1), ChatRole::assistant,
                                   "Scene " + std::to_string(n) + " opens on **the smell of tar** and herring.\n\n- Mara counts the lamps.",
                                   read ? std::optional(std::move(*read)) : std::nullopt, {}});
    }
    return opened;
}

void BM_ShownOpened(benchmark::State& state)
{
    bench::ChatPanelScreen chat;
    // Built once outside the timing and const, so every pass opens the same 200 messages. No frame
    // is drawn in the loop: the time is that of the rebuilding, not of layout or painting.
    auto const opened = stored_session();
    for (auto _ : state) {
        chat.update([&](Panel& p, vorn::Window&, Cx& cx) { p.shown_opened(opened, cx); });
    }
    // Read once after the loop. It reports how many messages the panel holds in the end, which
    // shows whether repeated openings replace the transcript or pile up.
    chat.update([&](Panel& p, vorn::Window&, Cx&) { state.counters["shown"] = static_cast<double>(ChatPanelTestView::of(p).messages.size()); });
}
BENCHMARK(BM_ShownOpened)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
