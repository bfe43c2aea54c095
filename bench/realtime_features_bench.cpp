// A chat answer arrives one "assistant_delta" frame per few words, a checks run may close with
// hundreds of issues in one frame, and a lens turn carries the snapshot of the whole page: the
// three costs a writer feels while a feature streams.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "realtime/chat/event.h"
#include "realtime/chat/request.h"
#include "realtime/checks/decode.h"
#include "realtime/operation/frame.h"

namespace {

using namespace realtime;

// Measures JSON work alone, with no socket, routing or window: two benchmarks decode a ready
// frame, and the third writes a request out as one. Each input is built before its timed loop, and
// every result goes to DoNotOptimize so that the compiler cannot drop the work.
std::string const delta_frame =
    R"({"type":"assistant_delta","operation_id":"chat_5b0e7c1e-8a51-4d59-9d2a-3f5d1c0e9b7a","content":"The rain had stopped by the time she reached the harbour","stream_message_id":"stream-1","provider_round":1})";

void DecodeAssistantDelta(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(chat::decode(delta_frame));
    }
}
BENCHMARK(DecodeAssistantDelta);

// Builds a frame with the given number of issues; 0 gives an empty array. Doubled braces are
// literal ones to fmt.
std::string checks_complete(int issues)
{
    std::string list;
    for (int i = 0; i < issues; ++i) {
        // The offsets fit the strings' lengths: "quickly" has 7 characters and the sentence 43, so
        // issue 2 spans 80 to 87 in a sentence from 80 to 123. The comma goes before every issue
        // but the first.
        list += fmt::format(
            R"({}{{"id":"issue-{}","check_type":"word_choice","severity":"warning","message":"This word repeats the one before it.","why_it_matters":"Repetition slows the reader.","start_offset":{},"end_offset":{},"original_text":"quickly","action_type":"inline_replace","replacement_text":"swiftly","source_sentence":"She walked quickly, quickly to the harbour.","sentence_start_offset":{},"sentence_end_offset":{},"metadata":{{"problem_type":"repetition","detector_type":"style"}}}})",
            list.empty() ? "" : ",", i, i * 40, i * 40 + 7, i * 40, i * 40 + 43);
    }
    return fmt::format(R"({{"type":"checks_complete","operation_id":"checks_1","checks_run":["word_choice"],"issues":[{}]}})", list);
}

void DecodeChecksCompleteOf500Issues(benchmark::State& state)
{
    auto const frame = checks_complete(500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(checks::decode(frame));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(DecodeChecksCompleteOf500Issues)->Unit(benchmark::kMicrosecond);

chat::ChatRequest lens_turn()
{
    chat::ChatRequest request{.message = "How does the harbour scene read?", .project_id = "p1", .page_number = 3};
    for (int i = 0; i < 24; ++i) {
        // Even turns are the user's and odd ones the assistant's. The quotes in the text make the
        // writer escape each turn.
        request.history.push_back({i % 2 ? chat::Role::Assistant : chat::Role::User,
                                   fmt::format("Turn {}: the pacing of the second scene feels \"rushed\" to me.", i)});
    }
    chat::lens::EditorSnapshot snapshot{.project_id = "p1", .page_id = "g1", .page_number = 3};
    auto& document = snapshot.current_document;
    std::string const sentence = "The tide came in over the old stones, and Mara waited for Oskar's boat. ";  // 14 words
    // 1021 blocks of 7 sentences of 14 words come to 100,058 words.
    for (int block = 0; block < 1021; ++block) {
        std::string paragraph;
        for (int i = 0; i < 7; ++i) {
            paragraph += sentence;
        }
        // Taken before the append, so a block covers from up to, but not including, the new size.
        // A paragraph is 504 bytes: block 0 is 0 to 504, block 1 is 504 to 1008. Its text is held
        // twice, in the document and in the block.
        auto const from = document.text.size();
        document.text += paragraph;
        document.blocks.push_back({fmt::format("b{}", block), "paragraph", from, document.text.size(), paragraph, fmt::format("¶{}", block)});
    }
    // Set once the text is complete. The prose is plain ASCII, so its bytes and characters are
    // equal in number.
    document.total_chars = document.text.size();
    document.to_position = document.text.size();
    // The snapshot is moved here, so document, a reference into it, must not be used after this.
    request.turn_mode = chat::lens::TurnMode{.personas = {api::lens::Persona::critic}, .context_label = "Page 3",
                                             .editor_snapshot = std::move(snapshot)};
    return request;
}

void WriteChatRequestWithHistoryAndAPageSnapshot(benchmark::State& state)
{
    // Const and shared by all iterations, so each one writes the same history and page.
    auto const request = lens_turn();
    for (auto _ : state) {
        benchmark::DoNotOptimize(operation::frame(operation::Kind::Chat, "chat_5b0e7c1e-8a51-4d59-9d2a-3f5d1c0e9b7a", false, request));
    }
}
BENCHMARK(WriteChatRequestWithHistoryAndAPageSnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
