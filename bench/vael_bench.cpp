// Building and writing the request context of the window on the seeded 100,000-word draft (headings,
// lists, quotes, marks, emoji) with the caret in the middle: its whole text, cut to 60,000
// characters, and its 120 blocks around the caret. It goes with every companion request and every
// receipt, built on the main thread, so it must stay within 5 ms of CPU.
//
// The companion's events frame as a long run delivers it: 200 events, half of them actions and
// half receipts whose results carry the request context of a page. The frame must read well within
// a frame's time on the connection task (2 ms), from the parsed frame and from a reply's text, and
// the followed turn must take it within 2 ms on the main thread. A reply's text is read straight
// from its bytes; the parsed frame is read from the tree the frame was parsed into.
//
// A text event that arrives when the streamed answer already holds its 400,000 bytes: the turn
// cuts the answer from the front, and must do so within 2 ms so that the next frame shows it.
//
// The receipt of an action on that draft carries the same context: built and written with its
// body, on the main thread as the action ends, within 2 ms. A computer-use call's arguments pass
// the tool checks (parsed, walked for written files, bounded, written back) within 5 ms for 1 MB.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "api/tests/vael_context_fake.h"
#include "api/vael/replies.h"
#include "testing/service/library.h"
#include "realtime/vael/incoming.h"
#include "realtime/vael/route.h"
#include "workspace/vael/actions/tool_checks.h"
#include "companion/turn/delivery.h"
#include "companion/turn/turn.h"

namespace {

using namespace api::vael;

// `with_page`: every result's context describes the open page (1,500 characters, 40 blocks);
// otherwise only the route, project and targets.
std::string make_events_frame(bool with_page)
{
    {
        util::DateTime const when = util::parse_rfc3339("2024-05-01T10:00:00.25Z").value();
        context::Document document{"page-1", "Chapter one", 1, "9b1d5a3e-0c55-4f0e-9d51-3f0a0a0a0a0a:42",
                                   std::string(1500, 'w'), 120, 140, true, 4000, {}};
        for (std::uint32_t i = 0; i < 40; ++i) {
            document.blocks.push_back({fmt::format("block-{}", i * 100), "paragraph", i * 100 + 1, i * 100 + 99,
                                       "The rain had not stopped since morning, and the road was a river."});
        }
        context::Context context{"/projects/pr1/page/1", context::Host::desktop, "pr1", "The Long Winter",
                                 document, {{"editor.rewrite.panel", "Rewrite", true}}, std::nullopt};
        if (!with_page) {
            context.document.reset();
        }
        std::vector<run::Event> events;
        for (std::uint32_t i = 0; i < 100; ++i) {
            run::Action action{ActionId{fmt::format("act-{}", i)}, RunId{"run-1"}, i,
                               command::Command::of(command::EditText{
                                   "page-1", {{"The rain had not stopped", "The rain would not stop", i * 100 + 1}}}),
                               run::Executor::client, run::ActionState::authorized, when};
            events.push_back({2 * i + 1, RunId{"run-1"}, action});
            run::ActionResult result{run::Stage::saved, "Replaced the passage."};
            result.context = context;
            result.page_id = "page-1";
            result.replaced = 1;
            events.push_back({2 * i + 2, RunId{"run-1"}, run::Receipt{action.id, run::Outcome::succeeded, result}});
        }
        return api::json::write_json(events).value();
    }
}

std::string const& events_frame(bool with_page)
{
    static std::string const with = make_events_frame(true);
    static std::string const without = make_events_frame(false);
    return with_page ? with : without;
}

void read_events_frame_parsed(benchmark::State& state)
{
    std::string const& text = events_frame(state.range(0) != 0);
    for (auto _ : state) {
        auto document = util::json::parse(text);
        auto events = api::json::read_buffered<std::vector<run::Event>>(document->root());
        if (!events || events->size() != 200) {
            state.SkipWithError("the frame did not read");
            break;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_events_frame_parsed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void read_events_frame_text(benchmark::State& state)
{
    std::string const& text = events_frame(state.range(0) != 0);
    for (auto _ : state) {
        auto events = api::json::read_text<std::vector<run::Event>>(text);
        if (!events) {
            state.SkipWithError(events.error().message.c_str());
            break;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_events_frame_text)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The strict reader alone over the same frame, checking it as reading it does: the floor under the
// two readings above.
void pass_events_frame(benchmark::State& state)
{
    std::string const& text = events_frame(state.range(0) != 0);
    for (auto _ : state) {
        auto cursor = api::json::reply_cursor(text);
        if (!cursor.skip() || !cursor.finish()) {
            state.SkipWithError("the frame is not JSON");
            break;
        }
        benchmark::DoNotOptimize(cursor.offset());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(pass_events_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same events as the service's realtime frame, read as the application reads it: by the
// realtime layer, which judges the frame whole and keeps each event's text, then into the
// companion's records.
void deliver_events_frame(benchmark::State& state)
{
    std::string const frame =
        R"({"type":"vael2_events","vael_protocol_version":2,"run":{"id":"run-1","state":"running"},"events":)" +
        events_frame(true) + "}";
    for (auto _ : state) {
        auto incoming = realtime::vael::read_incoming(frame);
        if (!incoming) {
            state.SkipWithError(incoming.error().message.c_str());
            break;
        }
        auto delivery = workspace::vael::delivery::read(realtime::vael::VaelDelivery(std::move(*incoming)));
        auto const* progress = std::get_if<workspace::vael::delivery::Progress>(&delivery);
        if (progress == nullptr || progress->events.size() != 200) {
            state.SkipWithError("the frame was not delivered whole");
            break;
        }
        benchmark::DoNotOptimize(delivery);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(deliver_events_frame)->Unit(benchmark::kMillisecond);

void apply_events_frame_to_turn(benchmark::State& state)
{
    auto const events = api::json::read_text<std::vector<run::Event>>(events_frame(true)).value();
    for (auto _ : state) {
        workspace::vael::turn::Turn turn("run-1", SubmissionMode::act);
        turn.take(run::RunState::running, events);
        if (turn.actions.size() != 100 || turn.receipts.size() != 100) {
            state.SkipWithError("the turn did not take the frame");
            break;
        }
        benchmark::DoNotOptimize(turn);
    }
}
BENCHMARK(apply_events_frame_to_turn)->Unit(benchmark::kMillisecond);

void text_event_on_a_full_answer(benchmark::State& state)
{
    workspace::vael::turn::Turn turn("run-1", SubmissionMode::act);
    turn.streamed = std::string(workspace::vael::turn::streamed_limit, 'a');
    std::vector<run::Event> const piece{{1, RunId{"run-1"}, run::TextDelta{0, std::string(80, 'b'), std::nullopt}}};
    for (auto _ : state) {
        turn.take(run::RunState::running, piece);
        benchmark::DoNotOptimize(turn.streamed.data());
    }
    if (turn.streamed.size() > workspace::vael::turn::streamed_limit) {
        state.SkipWithError("the answer grew past its bound");
    }
}
BENCHMARK(text_event_on_a_full_answer)->Unit(benchmark::kMicrosecond);

document::Document const& long_draft()
{
    static document::Document const draft = [] {
        auto library = standin::seeded_library();
        return document::Document::from_page_content(library.content("page-long-winter-draft")->text).value();
    }();
    return draft;
}

// The Long Winter's draft open with the caret mid-page, as the companion's context reads it.
api::testing_support::FakeWindow long_page_window()
{
    api::testing_support::FakeWindow window;
    window.at = context::PagePlace{"project-long-winter", "page-long-winter-draft"};
    window.library = std::vector{api::testing_support::listed_project("project-long-winter", "The Long Winter")};
    context::OpenPage page;
    page.page_id = "page-long-winter-draft";
    page.title = "Draft";
    page.index = 0;
    page.session_id = "6f1c1b52-7c39-4c55-8d7c-0b1f3e6a2d11";
    page.version = 1;
    page.document = long_draft();
    page.anchor = page.head = page.document.content_size() / 2;
    window.page = page;
    window.targets = {{"editor.rewrite.panel", "Rewrite"}, {"chat.send", "Send"}};
    return window;
}

void build_and_write_context_of_long_page(benchmark::State& state)
{
    auto window = long_page_window();
    for (auto _ : state) {
        auto written = api::json::write_json(context::build(window));
        if (!written || written->size() < 60'000) {
            state.SkipWithError("the context was not written whole");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(build_and_write_context_of_long_page)->Unit(benchmark::kMillisecond);

void build_and_write_receipt_of_long_page(benchmark::State& state)
{
    auto window = long_page_window();
    for (auto _ : state) {
        run::ActionResult result{run::Stage::observed, "Observed the current app and active document."};
        result.context = context::build(window);
        ReceiptBody body{"claim-act-1-1", {ActionId{"act-1"}, run::Outcome::succeeded, std::move(result)}};
        auto written = api::json::write_json(body);
        if (!written || written->size() < 60'000) {
            state.SkipWithError("the receipt was not written whole");
            break;
        }
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(build_and_write_receipt_of_long_page)->Unit(benchmark::kMillisecond);

// A run of steps of about 1 MB: clicks and typed text, nested as the driver takes them, each
// window named with its app's pid as the checks ask.
command::UseComputer const& megabyte_of_steps()
{
    static command::UseComputer const call = [] {
        std::string steps;
        for (int i = 0; steps.size() < 1'000'000; ++i) {
            steps += fmt::format(R"({}{{"action":"type","text":"The lantern maker worked late into the night, step {}.",)"
                                 R"("target":{{"x":{},"y":{},"window_id":7,"pid":41}}}})",
                                 steps.empty() ? "" : ",", i, i % 800, i % 600);
        }
        return command::UseComputer{"run_steps", R"({"pid":41,"steps":[)" + steps +
                                                     R"(],"observe":{"include_screenshot":true,"max_image_dimension":4000}})"};
    }();
    return call;
}

void tool_checks_of_a_megabyte(benchmark::State& state)
{
    auto const& call = megabyte_of_steps();
    for (auto _ : state) {
        auto prepared = workspace::vael::actions::tools::checked(call, "/home/writer");
        if (!prepared || !prepared->screenshot) {
            state.SkipWithError("the call did not pass");
            break;
        }
        benchmark::DoNotOptimize(prepared);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * call.arguments.size()));
}
BENCHMARK(tool_checks_of_a_megabyte)->Unit(benchmark::kMillisecond);

}  // namespace
