// The AT-SPI bridge of one window on a private accessibility bus of its own: a tree of 2,000 nodes
// taken whole when assistive technology arrives, and one frame's update in which a single text
// node changed (a typed character), which compares the update with the tree, applies it and sends
// the text-changed and caret-moved signals; and a keystroke's frame on a 100,000-word page beside
// the window's other nodes, as the writing view sends it.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/accessibility_bus.h"
#include "util/shared_string.h"
#include "vorn_linux/a11y/atspi_bridge.h"
#include "vorn_linux/a11y/atspi_connection.h"

namespace {

using namespace vorn;

// 20 lists of 99 items under the window's root: 2,000 nodes with the root and the lists.
A11yTreeUpdate whole_tree(std::string const& typed)
{
    A11yTreeUpdate update;
    A11yNode root;
    root.role = A11yRole::Window;
    root.label = "Manuscript";
    std::uint64_t next = 1;
    for (int list = 0; list < 20; ++list) {
        std::uint64_t const list_id = next++;
        root.children.push_back(list_id);
        A11yNode list_node;
        list_node.role = A11yRole::List;
        list_node.bounds = {0, list * 40.0, 800, list * 40.0 + 40};
        for (int item = 0; item < 99; ++item) {
            std::uint64_t const id = next++;
            list_node.children.push_back(id);
            A11yNode leaf;
            leaf.role = item == 0 ? A11yRole::TextInput : A11yRole::ListItem;
            leaf.label = "Chapter " + std::to_string(list) + " scene " + std::to_string(item);
            leaf.bounds = {item * 8.0, list * 40.0, item * 8.0 + 8, list * 40.0 + 20};
            if (item == 0) {
                leaf.value = typed;
                leaf.text_selection = A11yTextSelection{typed.size(), typed.size()};
            }
            update.nodes.emplace_back(id, std::move(leaf));
        }
        update.nodes.emplace_back(list_id, std::move(list_node));
    }
    update.nodes.emplace_back(0, std::move(root));
    update.root = 0;
    update.focus = 2;
    return update;
}

void BM_ActivationTakesTheWholeTree(benchmark::State& state)
{
    if (!bench::accessibility_bus().connection) {
        state.SkipWithError("no bus daemon");
        return;
    }
    // As a window does it: activation answers the root the window opened with, and the first
    // frame after it carries the whole tree.
    A11yTreeUpdate initial;
    A11yNode root;
    root.role = A11yRole::Window;
    initial.nodes.emplace_back(0, root);
    initial.root = 0;
    for (auto _ : state) {
        state.PauseTiming();
        A11yTreeUpdate whole = whole_tree("It rained");
        bench::accessibility_bus().connection->process();
        state.ResumeTiming();
        vorn_linux::AtspiBridge bridge(bench::accessibility_bus().connection);
        bridge.init([&] { return std::optional(initial); }, [](A11yActionRequest) {}, [] {});
        bridge.activate();
        bridge.tree_update(std::move(whole));
        benchmark::DoNotOptimize(bridge.tree());
    }
}
BENCHMARK(BM_ActivationTakesTheWholeTree)->Unit(benchmark::kMicrosecond);

void BM_UpdateOfOneChangedTextNode(benchmark::State& state)
{
    if (!bench::accessibility_bus().connection) {
        state.SkipWithError("no bus daemon");
        return;
    }
    vorn_linux::AtspiBridge bridge(bench::accessibility_bus().connection);
    bridge.init([] { return std::optional(whole_tree("It rained")); }, [](A11yActionRequest) {}, [] {});
    bridge.activate();
    A11yTreeUpdate const base = whole_tree("It rained");
    // The changed node as a frame sends it: the text input's node with one more character.
    std::size_t const field = 0;
    std::string typed = "It rained";
    for (auto _ : state) {
        state.PauseTiming();
        typed += typed.size() % 2 == 0 ? "a" : " ";
        A11yTreeUpdate update;
        A11yNode node = base.nodes[field].second;
        node.value = typed;
        node.text_selection = A11yTextSelection{typed.size(), typed.size()};
        update.nodes.emplace_back(base.nodes[field].first, std::move(node));
        update.focus = 2;
        bench::accessibility_bus().connection->process();
        state.ResumeTiming();
        bridge.tree_update(std::move(update));
    }
}
BENCHMARK(BM_UpdateOfOneChangedTextNode)->Unit(benchmark::kMicrosecond);

// What a window sends each frame while assistive technology is present: every node, one of them
// changed.
void BM_FrameOfTheWholeTreeWithOneChangedTextNode(benchmark::State& state)
{
    if (!bench::accessibility_bus().connection) {
        state.SkipWithError("no bus daemon");
        return;
    }
    vorn_linux::AtspiBridge bridge(bench::accessibility_bus().connection);
    bridge.init([] { return std::optional(whole_tree("It rained")); }, [](A11yActionRequest) {}, [] {});
    bridge.activate();
    std::string typed = "It rained";
    for (auto _ : state) {
        state.PauseTiming();
        typed += typed.size() % 2 == 0 ? "a" : " ";
        A11yTreeUpdate update = whole_tree(typed);
        bench::accessibility_bus().connection->process();
        state.ResumeTiming();
        bridge.tree_update(std::move(update));
    }
}
BENCHMARK(BM_FrameOfTheWholeTreeWithOneChangedTextNode)->Unit(benchmark::kMicrosecond);

// A writing window's frame after a keystroke on a page of 1,000 paragraphs of 100 words: every
// node sent again (the window's 400 others as they were), the manuscript's text made anew from
// its paragraphs with one character typed, the caret one further.
void BM_KeystrokeFrameOnALongPage(benchmark::State& state)
{
    if (!bench::accessibility_bus().connection) {
        state.SkipWithError("no bus daemon");
        return;
    }
    std::vector<util::SharedString> paragraphs;
    for (int i = 0; i < 1000; ++i) {
        std::string text = "Paragraph " + std::to_string(i) + " begins.";
        while (text.size() < 600) {
            text += " the harbour kept its lamps lit";
        }
        paragraphs.emplace_back(std::move(text));
    }
    auto text = std::make_shared<A11yText const>(A11yText::of_paragraphs(paragraphs));
    // The page is node 1000, focused, among the others under the window's root.
    auto frame = [&](std::size_t caret) {
        A11yTreeUpdate update;
        A11yNode root;
        root.role = A11yRole::Window;
        root.label = "The Salt Road";
        for (std::uint64_t id = 1; id <= 400; ++id) {
            A11yNode control;
            control.role = id % 4 == 0 ? A11yRole::Button : A11yRole::ListItem;
            control.label = "Scene " + std::to_string(id);
            control.bounds = {0, id * 20.0, 200, id * 20.0 + 20};
            update.nodes.emplace_back(id, std::move(control));
            root.children.push_back(id);
        }
        root.children.push_back(1000);
        A11yNode page;
        page.role = A11yRole::MultilineTextInput;
        page.label = "Manuscript";
        page.text = text;
        page.text_selection = A11yTextSelection{caret, caret};
        update.nodes.emplace_back(1000, std::move(page));
        update.nodes.emplace_back(0, std::move(root));
        update.root = 0;
        update.focus = 1000;
        return update;
    };
    vorn_linux::AtspiBridge bridge(bench::accessibility_bus().connection);
    std::size_t caret = text->paragraph_end(500);
    bridge.init([&] { return std::optional(frame(caret)); }, [](A11yActionRequest) {}, [] {});
    bridge.activate();
    // Each keystroke lands at the end of another paragraph, so none grows long however many run.
    std::size_t typed_paragraph = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t const at = 300 + typed_paragraph++ % 400;
        std::string typed(paragraphs[at].view());
        typed += typed_paragraph % 2 == 0 ? "a" : " ";
        paragraphs[at] = util::SharedString(std::move(typed));
        text = std::make_shared<A11yText const>(A11yText::of_paragraphs(paragraphs, text.get()));
        caret = text->paragraph_end(at);
        A11yTreeUpdate update = frame(caret);
        bench::accessibility_bus().connection->process();
        state.ResumeTiming();
        bridge.tree_update(std::move(update));
    }
}
BENCHMARK(BM_KeystrokeFrameOnALongPage)->Unit(benchmark::kMicrosecond);

}  // namespace
