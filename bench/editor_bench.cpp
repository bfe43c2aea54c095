// The layout share of the editor's frame targets on a 100,000-word page: opening a page (its
// blocks from nothing, one screenful placed with nothing shaped yet) and a keystroke or a scroll
// (the blocks after one changed paragraph, also on pages of 1,000 to 1,000,000 words, the
// screenful placed again from kept layouts), and a step of the scrollbar's fade after a scroll.
// The page is real prose: the final text of a blog post written character by character (the
// editing trace), its paragraphs repeated until the page holds 100,000 words.
// Then the writer's and the companion's work on that page: the trace typed keystroke by keystroke
// through the input method to the next frame, find, a 1 MB Markdown paste, a frame with a live
// draft typing beside a pulsing scan, and a replacement of every occurrence of a common word.

#include <algorithm>
#include <array>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/accessibility_bus.h"
#include "bench/editing_trace.h"
#include "bench/trace_replay.h"
#include "document/document.h"
#include "editor/agent/passages.h"
#include "editor/blocks.h"
#include "editor/layout_cache.h"
#include "editor/placement.h"
#include "vorn/text/text_system.h"
#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/linux_text_system.h"
#include "editor/accessible_text.h"
#include "editor/editor.h"
#include "editor/find.h"
#include "editor/input.h"
#include "editor/paste/edit.h"
#include "editor/scrollbar.h"
#include "editor/init.h"
#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/application/test_platform_window.h"
#include "vorn/element/view.h"
#include "vorn/window/window.h"
#include "vorn_linux/a11y/atspi_bridge.h"

namespace {

using document::Node;
using document::NodeKind;

constexpr float view_width = 1280.0f;
constexpr float view_height = 800.0f;

using bench::linux_text;
using bench::page;
using bench::page_words;
using bench::trace;
using bench::trace_text;

// `page` with one letter typed into its middle paragraph.
document::Document typed_into_middle(document::Document const& page)
{
    Node const root = page.root();
    std::size_t const middle = root->child_count() / 2;
    Node const paragraph = root->child(middle);
    Node const typed = Node::element_node(paragraph->kind(), {Node::text_node(std::string(paragraph->child(0)->text()) + "s")});
    return document::Document(*Node::with_child(root, middle, typed));
}

document::Document const& typed_page()
{
    static document::Document const built = typed_into_middle(page());
    return built;
}

std::shared_ptr<vorn::TextSystem> const& text_system()
{
    static std::shared_ptr<vorn::TextSystem> const system = vorn::TextSystem::create(linux_text());
    return system;
}

// What placement reads, for the default look at a rem of 16.
struct View {
    editor::blocks::Blocks blocks;
    editor::typography::EditorFonts fonts = editor::typography::EditorFonts::resolve(text_system()->all_font_names());
    theme::Palette palette = theme::Palette::light();
    vorn::WindowTextSystem text{text_system()};
    editor::placement::LayoutCache cache;
    editor::appearance::Appearance look;
    editor::frame::Column column =
        editor::frame::Column::create(look, 16.0f, {vorn::px(view_width), vorn::px(view_height)}, 0.0f, view_width);

    View() { blocks.update(page().root()); }

    editor::placement::Page page_view()
    {
        return {blocks, look, fonts, palette, 16.0f, 1.0f, 0.0f, vorn::Instant{}, false, {}, text, &cache};
    }

    // One frame's placement: settle the anchor, place the screenful, end the frame.
    std::size_t frame(editor::frame::ScrollAnchor& anchor)
    {
        auto const view = page_view();
        anchor = editor::placement::settle_scroll(view, column, anchor, view_height);
        auto const placed = editor::placement::place(view, column, anchor, 0.0f, view_height);
        text.finish_frame();
        return placed.size();
    }
};

void blocks_from_nothing(benchmark::State& state)
{
    page();
    for (auto _ : state) {
        editor::blocks::Blocks blocks;
        benchmark::DoNotOptimize(blocks.update(page().root()));
    }
    editor::blocks::Blocks blocks;
    blocks.update(page().root());
    state.counters["blocks"] = static_cast<double>(blocks.size());
    state.counters["words"] = static_cast<double>(page_words);
}
BENCHMARK(blocks_from_nothing)->Unit(benchmark::kMillisecond);

void blocks_after_one_paragraph(benchmark::State& state)
{
    editor::blocks::Blocks blocks;
    blocks.update(page().root());
    typed_page();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        benchmark::DoNotOptimize(blocks.update((typed ? typed_page() : page()).root()));
    }
}
BENCHMARK(blocks_after_one_paragraph)->Unit(benchmark::kMicrosecond);

// The same on pages of 1,000 to 1,000,000 words: what the update costs beyond the paragraph is
// what grows with the page.
void blocks_after_one_paragraph_by_page_size(benchmark::State& state)
{
    document::Document const sized = bench::page_of(static_cast<std::size_t>(state.range(0)));
    document::Document const typed = typed_into_middle(sized);
    editor::blocks::Blocks blocks;
    blocks.update(sized.root());
    bool typing = false;
    for (auto _ : state) {
        typing = !typing;
        benchmark::DoNotOptimize(blocks.update((typing ? typed : sized).root()));
    }
    state.counters["blocks"] = static_cast<double>(blocks.size());
    state.counters["words"] = static_cast<double>(state.range(0));
}
BENCHMARK(blocks_after_one_paragraph_by_page_size)->Apply(bench::page_sizes)->Unit(benchmark::kMicrosecond);

// Opening the page in the middle: nothing shaped yet, in the editor or in the text system.
void place_screen_cold(benchmark::State& state)
{
    View warmup;
    std::size_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<View>();
        state.ResumeTiming();
        editor::frame::ScrollAnchor anchor{view->blocks.size() / 2, 0.0f};
        placed = view->frame(anchor);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["placed_blocks"] = static_cast<double>(placed);
}
BENCHMARK(place_screen_cold)->Unit(benchmark::kMillisecond);

// A keystroke in the paragraph in view: the blocks updated, the screenful placed again with one
// block shaped afresh.
void place_screen_after_keystroke(benchmark::State& state)
{
    View view;
    editor::frame::ScrollAnchor anchor{view.blocks.size() / 2, 0.0f};
    view.frame(anchor);
    view.frame(anchor);
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        view.blocks.update((typed ? typed_page() : page()).root());
        benchmark::DoNotOptimize(view.frame(anchor));
    }
}
BENCHMARK(place_screen_after_keystroke)->Unit(benchmark::kMicrosecond);

// Scrolling by a few pixels a frame through kept layouts.
void place_screen_scrolling(benchmark::State& state)
{
    View view;
    editor::frame::ScrollAnchor anchor{view.blocks.size() / 2, 0.0f};
    for (int i = 0; i < 3; ++i) {
        view.frame(anchor);
    }
    float step = 7.0f;
    for (auto _ : state) {
        anchor.offset += step;
        step = -step;
        benchmark::DoNotOptimize(view.frame(anchor));
    }
}
BENCHMARK(place_screen_scrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- whole frames of the editor in a window: layout, prepaint, paint and the scene ----------

// The editor showing the page in a window of the headless platform, its frames drawn on demand.
struct Window {
    vorn::TestAppContext cx{linux_text()};
    std::shared_ptr<vorn::TestPlatformWindow> platform = [] {
        auto p = std::make_shared<vorn::TestPlatformWindow>();
        p->size = {vorn::px(view_width), vorn::px(view_height)};
        return p;
    }();
    vorn::AnyWindowHandle handle = cx.update([&](vorn::App& app) {
        theme::init(theme::ThemePreference::Light, app);
        editor::init(app);
        return vorn::add_test_window(app, platform);
    });
    std::optional<vorn::Entity<editor::Editor>> editor;

    ~Window()
    {
        editor.reset();
        platform.reset();
        cx.release_app();
        cx.run_until_parked();
    }
    template <typename F>
    auto with_window(F&& f)
    {
        return cx.update_window(handle, std::forward<F>(f));
    }
    void open(document::Document const& doc)
    {
        editor = with_window([&](vorn::Window& window, vorn::App& app) {
            auto made = app.new_entity<editor::Editor>(
                [&](vorn::Context<editor::Editor>& c) { return editor::Editor::create(doc, window, c); });
            window.set_root(vorn::AnyView(made));
            return made;
        });
    }
    void draw()
    {
        with_window([](vorn::Window& window, vorn::App& app) { window.draw_and_present(app); });
    }
    template <typename F>
    void update(F&& f)
    {
        cx.update_entity(*editor, std::forward<F>(f));
    }
};

// Opening the page: the editor made over the document and its first frame drawn.
void open_to_first_frame(benchmark::State& state)
{
    page();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        window->open(page());
        window->draw();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(open_to_first_frame)->Unit(benchmark::kMillisecond);

// One paragraph in view changed by `set_document`, to the next frame ready.
void changed_paragraph_to_frame(benchmark::State& state)
{
    Window window;
    window.open(page());
    std::size_t const middle = page().root()->child_count() / 2;
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) { e.scroll_to_anchor({middle, 0.0f}); });
    window.draw();
    window.draw();
    bool typed = false;
    for (auto _ : state) {
        typed = !typed;
        window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.set_document(typed ? typed_page() : page(), cx);
            cx.notify();
        });
        window.draw();
    }
}
BENCHMARK(changed_paragraph_to_frame)->Unit(benchmark::kMicrosecond);

// A frame scrolled by a wheel's step.
void scrolled_frame(benchmark::State& state)
{
    Window window;
    window.open(page());
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) { e.scroll_to_anchor({1000, 0.0f}); });
    window.draw();
    float step = 40.0f;
    int frames = 0;
    for (auto _ : state) {
        // Back and forth over the same stretch, so the frames measure scrolling, not shaping.
        if (++frames % 50 == 0) {
            step = -step;
        }
        window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            e.scroll_by(step);
            cx.notify();
        });
        window.draw();
    }
}
BENCHMARK(scrolled_frame)->Unit(benchmark::kMicrosecond);

// A step of the scrollbar's fade after a scroll, `built` as a frame of the page drawn for the
// step's opacity, or else as the thumb's opacity changed on the frame on screen.
void scrollbar_fade_step(benchmark::State& state, bool built)
{
    Window window;
    window.open(page());
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) { e.scroll_to_anchor({1000, 0.0f}); });
    window.draw();
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.scroll_by(40.0f);
        cx.notify();
    });
    window.draw();
    vorn::LiveOpacityKey const key = editor::scrollbar::fade_key(window.editor->entity_id());
    int step = 0;
    for (auto _ : state) {
        float const opacity = 1.0f - static_cast<float>(++step % 16) / 16.0f;
        if (built) {
            window.update([](editor::Editor&, vorn::Context<editor::Editor>& cx) { cx.notify(); });
            window.draw();
            continue;
        }
        if (!window.with_window([&](vorn::Window& w, vorn::App&) { return w.show_live_opacity(key, opacity); })) {
            state.SkipWithError("the frame on screen holds no thumb");
            return;
        }
    }
}
BENCHMARK_CAPTURE(scrollbar_fade_step, frame_built, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(scrollbar_fade_step, shown_on_screen, false)->Unit(benchmark::kMicrosecond);

namespace {

// ---- the writer's editing on the page ---------------------------------------------------------

// The trace replayed into the page's middle (bench/trace_replay.h). Each iteration is one step of
// the trace (nearly always one character) to the next frame ready.
void trace_typed_to_frame(benchmark::State& state)
{
    std::string const seed = bench::trace_seed();
    Node const root = page().root();
    std::size_t const middle = root->child_count() / 2;
    document::Document const doc(*Node::with_child(root, middle, bench::trace_seed_paragraph()));

    Window window;
    window.open(doc);
    document::Position start = 0;
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) {
        e.scroll_to_anchor({middle, 0.0f});
        for (std::size_t i = 0; i < e.blocks().size(); ++i) {
            if (e.blocks()[i].text.view() == seed) {
                start = e.blocks()[i].start;
            }
        }
    });
    std::unique_ptr<vorn::InputHandler> input = editor::input_handler(window.editor->downgrade());
    window.draw();
    window.draw();
    bench::TraceReplay replay(
        start,
        [&](vorn::Utf16Range range, std::string const& typed) {
            window.with_window([&](vorn::Window& w, vorn::App& app) { input->replace_text_in_range(range, typed, w, app); });
        },
        [&] {
            std::string text;
            window.update([&](editor::Editor& e, vorn::Context<editor::Editor>&) {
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
    if (!replay.holds_the_trace() || window.platform->bells != 0) {
        state.SkipWithError("the page does not hold the typed trace");
    }
    state.counters["characters"] = benchmark::Counter(static_cast<double>(replay.characters()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(trace_typed_to_frame)->Unit(benchmark::kMicrosecond)->Iterations(20'000);

// Find over the whole page: a word on nearly every line, and one that is nowhere.
void find_over_page(benchmark::State& state, std::string_view query)
{
    editor::blocks::Blocks blocks;
    blocks.update(page().root());
    std::size_t found = 0;
    for (auto _ : state) {
        found = editor::find::find_in(blocks, query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(find_over_page, common_word, std::string_view("the"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(find_over_page, absent_word, std::string_view("zeppelin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(find_over_page, non_ascii, std::string_view("straße"))->Unit(benchmark::kMillisecond);

// A megabyte of Markdown (the trace's paragraphs under headings, with emphasis, lists and links)
// pasted into the page: detected, read, made an edit, applied and the next frame drawn.
void markdown_paste_to_frame(benchmark::State& state)
{
    std::string const text = trace_text();
    std::string markdown;
    for (std::size_t i = 0; markdown.size() < (1u << 20); ++i) {
        std::size_t const from = (i * 997) % (text.size() - 400);
        std::string paragraph = text.substr(from, 300);
        std::ranges::replace(paragraph, '\n', ' ');
        switch (i % 6) {
        case 0: markdown += "## Part " + std::to_string(i) + "\n\n"; break;
        case 1: markdown += "- *" + paragraph.substr(0, 40) + "*\n- **" + paragraph.substr(40, 40) + "**\n\n"; break;
        case 2: markdown += "See [the notes](https://example.com/notes/" + std::to_string(i) + ") and ~~this~~.\n\n"; break;
        default: break;
        }
        markdown += paragraph + "\n\n";
    }
    editor::paste::Clipboard const clipboard{std::nullopt, markdown};
    document::Document const& doc = page();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        window->open(doc);
        window->draw();
        state.ResumeTiming();
        window->update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            document::Position const at = e.blocks()[e.blocks().size() / 2].start;
            auto edit = editor::paste::edit(e.document(), at, at, {}, clipboard, false);
            if (!edit) {
                std::abort();
            }
            e.apply(std::move(*edit), cx);
        });
        window->draw();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(markdown.size());
}
BENCHMARK(markdown_paste_to_frame)->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- the companion on the page -------------------------------------------------------------

// A live draft typing a character a frame at the page's middle, while a check scan pulses over
// the paragraphs in view.
void draft_typing_beside_scan(benchmark::State& state)
{
    std::string const text = trace_text();
    Window window;
    window.open(page());
    std::size_t const middle = page().root()->child_count() / 2;
    window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
        e.scroll_to_anchor({middle, 0.0f});
        std::vector<document::Range> ranges;
        for (std::size_t i = middle; i < middle + 6 && i < e.blocks().size(); ++i) {
            ranges.push_back({e.blocks()[i].start, e.blocks()[i].start + 20});
        }
        e.start_scan(std::move(ranges), cx);
        e.place_caret(e.blocks()[middle].start, cx);
    });
    window.draw();
    // The service sends a few words at a time; the draft types them out over the frames between.
    std::size_t sent = 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        window.cx.advance_clock(std::chrono::milliseconds(16));
        if (frame++ % 8 == 0) {
            window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
                if (sent > 3000) {
                    e.clear_draft(cx);
                    sent = 0;
                }
                e.show_draft("bench", 0, std::string_view(text).substr(sent, 40),
                             editor::agent::draft::PlaceRequest::at(editor::agent::write::Placement::Cursor), cx);
                sent += 40;
            });
        }
        window.draw();
    }
}
BENCHMARK(draft_typing_beside_scan)->Unit(benchmark::kMicrosecond)->Iterations(2'000);

// Every whole-word "the" on the page replaced as one change, then put back (two iterations).
void replace_every_occurrence(benchmark::State& state)
{
    Window window;
    window.open(page());
    window.draw();
    bool forward = true;
    std::size_t replaced = 0;
    for (auto _ : state) {
        window.update([&](editor::Editor& e, vorn::Context<editor::Editor>& cx) {
            auto done = e.replace_passages("bench", forward ? "the" : "thy", forward ? "thy" : "the", true,
                                           editor::agent::passages::OccurrenceChoice::all(), cx);
            if (!done) {
                std::abort();
            }
            replaced = *done;
        });
        forward = !forward;
        window.draw();
    }
    state.counters["replaced"] = static_cast<double>(replaced);
}
BENCHMARK(replace_every_occurrence)->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- assistive technology reading along ---------------------------------------------------------

// A letter typed into the middle paragraph as a screen reader hears it: the page's text handed on
// from the frame before (only the paragraph the edit replaced read), the caret in characters, and the
// window's bridge comparing the manuscript's node with the one it holds and sending the
// text-changed and caret-moved signals on a bus. The blocks are rebuilt outside the timing: that
// share of the keystroke is `blocks_after_one_paragraph`'s.
void accessible_update_after_keystroke(benchmark::State& state)
{
    if (!bench::accessibility_bus().connection) {
        state.SkipWithError("no bus daemon");
        return;
    }
    editor::blocks::Blocks blocks;
    blocks.update(page().root());
    auto text = editor::accessible::page_text(blocks, nullptr);
    std::size_t const middle = blocks.size() / 2;
    auto node = [&](std::shared_ptr<vorn::A11yText const> const& page_text) {
        vorn::A11yNode manuscript;
        manuscript.role = vorn::A11yRole::MultilineTextInput;
        manuscript.label = "Manuscript";
        manuscript.text = page_text;
        document::Position const caret = blocks[middle].text_end();
        manuscript.text_selection = editor::accessible::selection_of(blocks, *page_text, caret, caret);
        return manuscript;
    };
    auto frame = [&](std::shared_ptr<vorn::A11yText const> const& page_text) {
        vorn::A11yNode root;
        root.role = vorn::A11yRole::Window;
        root.label = "Chapter One — The Salt Road — Orlith";
        root.children = {1};
        return vorn::A11yTreeUpdate{{{1, node(page_text)}, {0, std::move(root)}}, 0, 1};
    };
    vorn_linux::AtspiBridge bridge(bench::accessibility_bus().connection);
    bridge.init([&] { return std::optional(frame(text)); }, [](vorn::A11yActionRequest) {}, [] {});
    bridge.activate();
    typed_page();
    bool typed = false;
    std::size_t characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        typed = !typed;
        std::size_t const old_size = blocks.size();
        auto const change = blocks.update((typed ? typed_page() : page()).root());
        bench::accessibility_bus().connection->process();
        state.ResumeTiming();
        text = editor::accessible::page_text(blocks, text, change.first, old_size - change.old_end);
        bridge.tree_update(frame(text));
        characters = text->char_count();
    }
    state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(accessible_update_after_keystroke)->Unit(benchmark::kMicrosecond);

}  // namespace
