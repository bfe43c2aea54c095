// The dispatch tree's paths, focus and key sequences.

#include <gtest/gtest.h>

#include "vorn/input/dispatch_tree.h"
#include "vorn/input/tests/test_actions.h"

namespace vorn {
namespace {

using namespace test_actions;

// Single-letter keys, all bindings in one context.
struct TreeFixture {
    // The tree gets this same pointer, so bindings added to the cell after the tree is built still
    // reach it.
    std::shared_ptr<KeymapCell> keymap = std::make_shared<KeymapCell>();
    std::shared_ptr<FocusMap> focus_map = std::make_shared<FocusMap>();
    // Reads keymap in its initializer, so it has to stay declared below it: members are
    // initialized in declaration order.
    DispatchTree tree{keymap, std::make_shared<ActionRegistry const>()};
    DispatchPath path;

    // Leaves a tree of one closed node whose context is Editor, and keeps the path to that node.
    // This is why the key tests below expect exactly one entry in contexts.
    explicit TreeFixture(std::vector<KeyBinding> bindings)
    {
        keymap->add_bindings(std::move(bindings));
        tree.push_node();
        tree.set_key_context(*KeyContext::parse("Editor"));
        tree.pop_node();
        path = tree.dispatch_path(0);
    }

    // Dereferences the parse result unchecked, so the text has to be a valid keystroke.
    static Keystroke key(std::string_view text) { return *Keystroke::parse(text); }

    // "a[editor::Undo] b[]" for replays.
    static std::string describe(ReplayList const& replays)
    {
        std::string text;
        for (auto const& replay : replays) {
            // The right side is built before it is appended, so text is still empty for the first
            // replay and no leading space appears. Names inside the brackets are joined without a
            // separator.
            text += (text.empty() ? "" : " ") + replay.keystroke.unparse() + "[";
            for (auto const& binding : replay.bindings) {
                text += std::string(binding.action().name());
            }
            text += "]";
        }
        return text;
    }
};

TEST(DispatchTreeTest, PathsFocusAndViewsFollowTheNodes)
{
    // The constructor has already pushed a node, so the tree has to be cleared before the empty
    // case can be tested.
    TreeFixture f({});
    DispatchTree& tree = f.tree;
    tree.clear();
    EXPECT_EQ(tree.dispatch_path(0), DispatchPath{0}) << "an empty tree";
    FocusId const a{1, 1};
    FocusId const b{2, 1};
    FocusId const c{3, 1};
    EXPECT_TRUE(tree.focus_path(a).empty());
    EXPECT_FALSE(tree.focus_contains(a, b));
    EXPECT_TRUE(tree.focus_contains(a, a)) << "an id contains itself even when never registered";

    EntityId const view{7, 1};
    // The tree built here is root (a, view) with two children: middle, which holds leaf (b), and
    // later (b). Each push nests under the node still open, so the pops decide who is whose
    // parent.
    auto root = tree.push_node();
    tree.set_focus_id(a);
    tree.set_view_id(view);
    auto middle = tree.push_node();
    tree.set_view_id(view);  // the same view on top: nothing changes
    auto leaf = tree.push_node();
    tree.set_focus_id(b);
    tree.pop_node();
    tree.pop_node();
    auto later = tree.push_node();
    tree.set_focus_id(b);  // a later node with the same id replaces the earlier one
    tree.pop_node();
    tree.pop_node();

    // The root's view was still the current one when middle set it again, so middle records none
    // of its own.
    EXPECT_FALSE(tree.node(middle).view.has_value());
    EXPECT_EQ(tree.dispatch_path(leaf), (DispatchPath{root, middle, leaf}));
    // An id with no node gives a path of just that id, as 0 did in the empty tree.
    EXPECT_EQ(tree.dispatch_path(99), DispatchPath{99});
    // The path runs through later, the node that now owns b, up to root. Middle and leaf have no
    // part in it, and nodes without a focus id add nothing.
    EXPECT_EQ(tree.focus_path(b), (FocusPath{a, b}));
    EXPECT_EQ(tree.focusable_node_id(b), later);
    EXPECT_TRUE(tree.focus_contains(a, b));
    EXPECT_FALSE(tree.focus_contains(b, a));
    EXPECT_FALSE(tree.focus_contains(c, a));

    // Paint reopens a leaf while nothing is open: the stacks are rebuilt root first.
    tree.set_active_node(leaf);
    EXPECT_EQ(tree.active_node_id(), leaf);
    // The listener lands on the active node, which is leaf. Undo is therefore found on the path
    // root, middle, leaf, but not on the path root, later. Nothing listens for Redo.
    tree.on_action(TypeId::of<Undo>(), std::make_shared<Callback<void(Action const&, DispatchPhase, Window&, App&)> const>(
                                           [](Action const&, DispatchPhase, Window&, App&) {}));
    // Going back to an ancestor has to close the nodes below it.
    tree.set_active_node(root);
    EXPECT_EQ(tree.active_node_id(), root);
    EXPECT_TRUE(tree.is_action_available(Undo{}, leaf));
    EXPECT_FALSE(tree.is_action_available(Undo{}, later));
    EXPECT_FALSE(tree.is_action_available(Redo{}, leaf));
}

TEST(DispatchTreeTest, KeyOutcomesOfSequences)
{
    {
        TreeFixture f({KeyBinding::make("a b", Undo{})});
        // Nothing is bound to "a" alone, but "a b" could still follow, so the key is held back and
        // no binding is reported for the prefix.
        auto first = f.tree.dispatch_key({}, f.key("a"), f.path);
        EXPECT_EQ(first.pending.size(), 1u);
        EXPECT_FALSE(first.prefix_has_binding);
        EXPECT_TRUE(first.replays.empty());
        // "c" cannot continue "a", so the held key comes back as a replay without bindings. "c"
        // itself is not among the replays: it is the key the result describes, with its contexts
        // and no bindings.
        auto broken = f.tree.dispatch_key(first.pending, f.key("c"), f.path);
        EXPECT_EQ(TreeFixture::describe(broken.replays), "a[]");
        EXPECT_TRUE(broken.pending.empty());
        EXPECT_TRUE(broken.bindings.empty());
        ASSERT_EQ(broken.contexts.size(), 1u);
        // The held keys come in as an argument, so the same first result can be continued again
        // after the broken attempt, this time to completion.
        auto completed = f.tree.dispatch_key(first.pending, f.key("b"), f.path);
        ASSERT_EQ(completed.bindings.size(), 1u);
        EXPECT_EQ(completed.bindings[0].action().name(), "editor::Undo");
    }
    {
        // Here "a" is bound and also begins "a b". Redo is not reported at once, only flagged by
        // prefix_has_binding, and it surfaces in the replay once "c" rules out the longer binding.
        TreeFixture f({KeyBinding::make("a", Redo{}), KeyBinding::make("a b", Undo{})});
        auto first = f.tree.dispatch_key({}, f.key("a"), f.path);
        EXPECT_EQ(first.pending.size(), 1u);
        EXPECT_TRUE(first.prefix_has_binding);
        EXPECT_TRUE(first.bindings.empty());
        auto broken = f.tree.dispatch_key(first.pending, f.key("c"), f.path);
        EXPECT_EQ(TreeFixture::describe(broken.replays), "a[editor::Redo]");
    }
    {
        // Flushing a, x, y finds nothing bound to all three keys, so the longest bound prefix, "a
        // x", is taken. It is replayed under its last key, x, and the y left over follows without
        // a binding.
        TreeFixture f({KeyBinding::make("a x", Undo{}), KeyBinding::make("a x y z", Redo{})});
        TypedKeystrokes input{f.key("a"), f.key("x"), f.key("y")};
        EXPECT_EQ(TreeFixture::describe(f.tree.flush_dispatch(input, f.path)), "x[editor::Undo] y[]");
        // A lone unbound key with nothing held before it is no replay. The result still carries
        // the contexts.
        auto single = f.tree.dispatch_key({}, f.key("q"), f.path);
        EXPECT_TRUE(single.replays.empty());
        EXPECT_TRUE(single.bindings.empty());
        EXPECT_EQ(single.contexts.size(), 1u);
    }
}

TEST(DispatchTreeDeathTest, MisuseStops)
{
    TreeFixture f({});
    // The prefix to replay must hold at least one keystroke.
    EXPECT_DEATH(f.tree.replay_prefix({}, f.path), "assertion failed: index < len");
    // The fixture pushed a single node, so index 5 is past the end. Each death statement runs in a
    // child process, so the tree here is still usable for the next check.
    EXPECT_DEATH(f.tree.focus_path(FocusId{}); f.tree.node(5), "index out of bounds");
    f.tree.clear();
    EXPECT_DEATH(f.tree.pop_node(), "no dispatch node is open");
}

}  // namespace
}  // namespace vorn
