// Key dispatch at the size of a full application: a keymap of 1,000 bindings spread over twenty
// contexts, and a focused element twenty key contexts deep. Measured twice: the keymap resolution
// alone, and a whole key press through the window (interceptors, bindings, the action's dispatch
// along the path and the observers).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "vorn/window/frame.h"
#include "vorn/window_input/tests/input_test_window.h"

namespace {

using namespace vorn;

// The one action the window benchmark listens for. Save and Other have distinct names, so a
// resolution to the wrong binding never reaches the Save handler and shows up as a missing count.
struct Save : TypedAction<Save> {
    static constexpr std::string_view action_name = "workspace::Save";
};
struct Other : TypedAction<Other> {
    static constexpr std::string_view action_name = "bench::Other";
    int index = 0;
    // Two actions are equal only when their indices are, so the 999 filler bindings all carry
    // different actions.
    friend bool operator==(Other const& a, Other const& b) { return a.index == b.index; }
};

// Shared by the binding predicates, the context stack and the dispatch tree. They must agree,
// since the ctrl-s binding names Context19, which exists only while the stack is twenty deep.
constexpr int depth = 20;

// 999 bindings on other keys and contexts (a third of them sequences), then ctrl-s in the
// innermost context.
std::vector<KeyBinding> bindings()
{
    std::vector<KeyBinding> list;
    char const* modifiers[] = {"ctrl-", "alt-", "ctrl-shift-", "super-", ""};
    for (int i = 0; i < 999; ++i) {
        std::string keys = fmt::format("{}{}", modifiers[i % 5], char('a' + (i / 5) % 26));
        if (i % 3 == 0) {
            keys += fmt::format(" {}", char('a' + i % 26));
        }
        // Only a lone ctrl-s is replaced: i = 220 gives modifier 0 and letter 44 % 26 = 18, an s,
        // so it becomes ctrl-t. A sequence that merely starts with ctrl-s stays, such as "ctrl-s
        // m" at i = 90, so resolving ctrl-s also meets longer candidates.
        if (keys == "ctrl-s") {
            keys = "ctrl-t";
        }
        Other action;
        action.index = i;
        // No context in the stack carries a Modal name, so the negated half has to be evaluated
        // but excludes nothing.
        std::string const context = fmt::format("Context{} && !Modal{}", i % depth, i % 7);
        list.push_back(KeyBinding::make(keys, action, context));
    }
    list.push_back(KeyBinding::make("ctrl-s", Save{}, fmt::format("Context{}", depth - 1)));
    return list;
}

std::vector<KeyContext> contexts()
{
    std::vector<KeyContext> stack;
    // Outermost first: the last entry, Context19, is the one the ctrl-s binding asks for.
    for (int d = 0; d < depth; ++d) {
        stack.push_back(*KeyContext::parse(fmt::format("Context{} kind=pane{} Focused", d, d)));
    }
    return stack;
}

void BM_ResolveKeystrokeIn1000Bindings20ContextsDeep(benchmark::State& state)
{
    Keymap keymap;
    keymap.add_bindings(bindings());
    auto const stack = contexts();
    TypedKeystrokes const input{*Keystroke::parse("ctrl-s")};
    for (auto _ : state) {
        auto resolution = keymap.resolve_bindings_for_input(input, stack);
        benchmark::DoNotOptimize(resolution);
    }
}
BENCHMARK(BM_ResolveKeystrokeIn1000Bindings20ContextsDeep);

void BM_DispatchCtrlSThroughTheWindow(benchmark::State& state)
{
    input_test::InputFixture f;
    // The handler registered during paint holds a reference to this counter, so it must outlive
    // the timed presses.
    int saves = 0;
    FocusHandle const focus = f.cx.update([](App& app) {
        app.bind_keys(bindings());
        return app.focus_handle();
    });
    auto const stack = contexts();
    f.paint([&](input_test::InputTestWindow& window, App&) {
        WindowInput& in = window.in();
        auto& tree = in.next_frame().dispatch_tree;
        for (int d = 0; d < depth; ++d) {
            tree.push_node();
            tree.set_key_context(stack[std::size_t(d)]);
        }
        // The focus id and the handler go on the current node, so both belong between the pushes
        // and the pops, while the innermost node is open. Moved after the pops, they would no
        // longer sit twenty contexts deep.
        tree.set_focus_id(focus.id());
        // Counting the bubble phase alone keeps a press at one save even if the handler is also
        // called in another phase.
        in.on_action<Save>([&](Save const&, DispatchPhase phase, Window&, App&) { saves += phase == DispatchPhase::Bubble; });
        for (int d = 0; d < depth; ++d) {
            tree.pop_node();
        }
    });
    f.with_window([&](input_test::InputTestWindow& window, App& app) { window.in().focus(focus, app); });
    f.with_window([](input_test::InputTestWindow& window, App& app) { window.draw(app); });
    KeyDownEvent const press{*Keystroke::parse("ctrl-s"), false, false};
    for (auto _ : state) {
        f.with_window([&](input_test::InputTestWindow& window, App& app) {
            benchmark::DoNotOptimize(window.in().dispatch_event(press, app));
        });
    }
    // Each press must save exactly once: after 500 iterations, 499 or 501 saves both fail the run,
    // so a dispatch that stops early cannot pass as a fast one.
    if (saves != int(state.iterations())) {
        state.SkipWithError("ctrl-s did not reach the focused element");
    }
}
BENCHMARK(BM_DispatchCtrlSThroughTheWindow);

}  // namespace
