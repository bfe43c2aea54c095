// The writing view's frame targets on a 100,000-word page of real prose (the editing trace's final
// text, repeated): the page's content as the service sends it, read, weighed against the local
// draft and opened to its first frame; the trace typed keystroke by keystroke to the next frame
// ready, the view's autosave following every edit; a frame scrolled by a wheel's step; and a frame
// of the recovery screen with the kept draft's source shown. Typing is measured on a plain page and on
// a live one, whose every edit is written into its room and sent, and on plain pages of 1,000 to
// 1,000,000 words, where a keystroke should cost its paragraph and not the page.

#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "api/bridge/on_main.h"
#include "auth/firebase.h"
#include "bench/editing_trace.h"
#include "bench/headless_window.h"
#include "bench/trace_replay.h"
#include "collab/page/shared_page.h"
#include "collab/tests/session_support.h"
#include "collab/wire.h"
#include "collab/yjs/doc.h"
#include "collab/yjs/json.h"
#include "runtime/clock.h"
#include "editor/input.h"
#include "editor/scroll_anchor.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "workspace/writing_view/loading.h"
#include "workspace/writing_view/writing_view.h"

namespace {

using document::Node;
using document::NodeKind;
using workspace::writing_view::WritingView;

constexpr float view_width = 1280.0f;
constexpr float view_height = 800.0f;

// A connection to an address where nothing listens: the frames measured never reach the service
// (the autosave's wait after an edit runs on the headless platform's clock, which stands still).
struct Service {
    api::IoRuntime runtime = api::IoRuntime::start(1);
    api::HttpClient http = api::http_client_builder().value().build(runtime).value();
    connection::Connection connection{
        api::Client::create(http, *api::Url::parse("https://127.0.0.1:9/api/v1")).value(),
        auth::SignedIn::kept(auth::Firebase::with_endpoints(http, "key", *api::Url::parse("https://127.0.0.1:9/identity/v1"),
                                                            *api::Url::parse("https://127.0.0.1:9/securetoken/v1/token"))
                                 .value(),
                             {"user_1", std::nullopt, "refresh"}),
        std::nullopt};
};

Service& service()
{
    static Service made;
    return made;
}

workspace::local::PageBackup backup()
{
    return {workspace::local::LocalStore::closed("benchmarks keep no drafts"), "user_1", "page-1", "project-1"};
}

// The writing view in the workspace's headless window, its frames drawn on demand. Members go in
// reverse order: the view before the room session it writes to.
struct Window : bench::HeadlessWindow {
    // Set by `join_rooms`: the room's connection answers at once, on sockets that only record.
    std::shared_ptr<collab::session::fake::FakeGateway> gateway;
    std::optional<collab::session::Session> session;
    std::optional<vorn::Entity<WritingView>> view;

    Window()
        : HeadlessWindow({vorn::px(view_width), vorn::px(view_height)},
                         [](vorn::App& app) { app.set_global(api::GlobalRuntime{service().runtime}); })
    {
    }
    // Runs `f(view, window, cx)` in an update of the view.
    template <typename F>
    auto update(F&& f)
    {
        return with_window([&](vorn::Window& w, vorn::App& app) {
            return app.update_entity(*view, [&](WritingView& v, vorn::Context<WritingView>& c) { return f(v, w, c); });
        });
    }
    // The page's content text read and opened, as when the read-ahead cache holds it.
    void open(std::string const& content)
    {
        view = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<WritingView>([&](vorn::Context<WritingView>& c) {
                return WritingView::create({api::pages::Page{"page-1", "project-1", 0, "Chapter one", 0, {}}, "The Long Winter",
                                            service().connection, backup(), session},
                                           window, c);
            });
            window.set_root(vorn::AnyView(made));
            return made;
        });
        update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
            auto read = workspace::writing_view::loading::read_page(api::pages::PageContent{content, 3, false}, backup());
            v.open_found(workspace::page_contents::Stored{std::move(read), false}, w, c);
        });
    }
    // Before `open`: the page joins a room of its own.
    void join_rooms()
    {
        gateway = std::make_shared<collab::session::fake::FakeGateway>();
        auto [made, task] = collab::session::Session::create(gateway, "project-1");
        std::shared_ptr<runtime::PlatformDispatcher> dispatcher(std::shared_ptr<void>{}, &cx.dispatcher());
        std::move(task).start(runtime::dispatcher_clock(dispatcher));
        session = std::move(made);
    }
    // After `open`: the room sends the page's content, as another writer's room holds it, and the
    // page opens live. False when it did not.
    bool open_room(document::Document const& content)
    {
        cx.run_until_parked();
        auto name = cx.read_entity(*view, [](WritingView const& v, vorn::App&) {
            return v.draft() && v.draft()->live ? std::optional(v.draft()->live->room.name()) : std::nullopt;
        });
        if (!name || gateway->sockets.empty()) {
            return false;
        }
        collab::page::SharedPage shared(5);
        auto const json = collab::yjs::parse_json(content.to_json()).value();
        shared.doc().transact([&](collab::yjs::Transaction& transaction) {
            collab::page::insert_nodes(transaction, shared.fragment(), 0, *collab::page::member(json, "content")->array());
        });
        auto const frame = collab::wire::sync(*name, collab::wire::step::update_reply, shared.doc().encode_state_as_update());
        gateway->socket().deliver({api::SocketEvent::Kind::Binary, std::string(frame.begin(), frame.end())});
        cx.run_until_parked();
        return cx.read_entity(*view, [](WritingView const& v, vorn::App&) { return v.draft() && v.draft()->autosave.live; });
    }
    vorn::Entity<editor::Editor> editor() { return cx.read_entity(*view, [](WritingView const& v, vorn::App&) { return v.draft()->editor; }); }
};

std::string const& page_content()
{
    static std::string const text = workspace::writing_view::draft::payload(bench::page());
    return text;
}

void open_to_first_frame(benchmark::State& state)
{
    page_content();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        window->open(page_content());
        window->draw();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["words"] = static_cast<double>(bench::page_words);
}
BENCHMARK(open_to_first_frame)->Unit(benchmark::kMillisecond);

// The trace replayed into the middle of `page`, on a plain page or, with `live`, on one open in
// its room, where each step also goes into the room as an update.
void type_the_trace(benchmark::State& state, document::Document const& page, bool live)
{
    std::string const seed = bench::trace_seed();
    Node const root = page.root();
    std::size_t const middle = root->child_count() / 2;
    document::Document const doc(*Node::with_child(root, middle, bench::trace_seed_paragraph()));

    Window window;
    if (live) {
        window.join_rooms();
    }
    window.open(workspace::writing_view::draft::payload(doc));
    if (live && !window.open_room(doc)) {
        state.SkipWithError("the page did not open live");
        return;
    }
    auto const editor = window.editor();
    document::Position start = 0;
    window.cx.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>&) {
        e.scroll_to_anchor({middle, 0.0f});
        for (std::size_t i = 0; i < e.blocks().size(); ++i) {
            if (e.blocks()[i].text.view() == seed) {
                start = e.blocks()[i].start;
            }
        }
    });
    std::unique_ptr<vorn::InputHandler> input = editor::input_handler(editor.downgrade());
    window.draw();
    window.draw();
    bench::TraceReplay replay(
        start,
        [&](vorn::Utf16Range range, std::string const& typed) {
            window.with_window([&](vorn::Window& w, vorn::App& app) { input->replace_text_in_range(range, typed, w, app); });
        },
        [&] {
            std::string text;
            window.cx.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>&) {
                if (auto const typed = e.blocks().holding(start)) {
                    text = std::string(e.blocks()[*typed].text.view());
                }
            });
            return text;
        });
    for (auto _ : state) {
        if (replay.done()) {
            state.SkipWithError("the trace ran out");
            break;
        }
        replay.type_step();
        window.draw();
        if (replay.behind()) {
            state.PauseTiming();
            replay.catch_up();
            state.ResumeTiming();
        }
    }
    if (!replay.holds_the_trace()) {
        state.SkipWithError("the page does not hold the typed trace");
    }
    state.counters["characters"] = benchmark::Counter(static_cast<double>(replay.characters()), benchmark::Counter::kAvgIterations);
}

// Each iteration is one step of the trace (bench/trace_replay.h, nearly always one character) to
// the next frame ready, on the 100,000-word page.
void typed_to_frame(benchmark::State& state) { type_the_trace(state, bench::page(), state.range(0) != 0); }
BENCHMARK(typed_to_frame)->ArgName("live")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20'000);

// The same steps on plain pages of a given size: what a keystroke costs beyond its paragraph grows
// with the page.
void typed_by_page_size(benchmark::State& state)
{
    type_the_trace(state, bench::page_of(static_cast<std::size_t>(state.range(0))), false);
    state.counters["words"] = static_cast<double>(state.range(0));
}
BENCHMARK(typed_by_page_size)->Apply(bench::page_sizes)->Unit(benchmark::kMicrosecond)->Iterations(2'000);

// A frame scrolled by a wheel's step, back and forth over the same stretch so that the frames
// measure scrolling, not shaping.
void scrolled_frame(benchmark::State& state)
{
    Window window;
    window.open(page_content());
    auto const editor = window.editor();
    window.cx.update_entity(editor, [](editor::Editor& e, vorn::Context<editor::Editor>&) { e.scroll_to_anchor({1000, 0.0f}); });
    window.draw();
    float step = 40.0f;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 50 == 0) {
            step = -step;
        }
        window.cx.update_entity(editor, [&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.scroll_by(step);
            cx.notify();
        });
        window.draw();
    }
}
BENCHMARK(scrolled_frame)->Unit(benchmark::kMicrosecond);

// The recovery screen of a page whose content cannot be read, with the kept draft (a long page's
// worth of source) shown; each frame drawn afresh, as after any change.
void recovery_frame(benchmark::State& state)
{
    Window window;
    window.open("{\"content\":<broken");
    std::string kept_text;
    for (std::size_t i = 0; i < 40; ++i) {
        kept_text += "The tide came in over the salt flats and the harbour lights went out one by one. ";
    }
    window.update([&](WritingView& v, vorn::Window& w, vorn::Context<WritingView>& c) {
        v.recover(workspace::writing_view::recovery_screen::Unloaded{
                      "{\"content\":<broken",
                      storage::drafts::Draft{"page-1", "project-1", 2,
                                             workspace::writing_view::draft::payload(document::Document(Node::element_node(
                                                 NodeKind::doc(), {Node::element_node(NodeKind::paragraph(), {Node::text_node(kept_text)})}))),
                                             {}},
                      "This page could not be read safely. The original content and local drafts have been retained."},
                  w, c);
        v.toggle_source(workspace::writing_view::recovery_screen::Source::LocalDraft, c);
    });
    window.draw();
    for (auto _ : state) {
        window.update([](WritingView&, vorn::Window&, vorn::Context<WritingView>& c) { c.notify(); });
        window.draw();
    }
}
BENCHMARK(recovery_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
