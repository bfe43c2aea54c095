// A window's accessibility tree and its repairs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "util/log.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/div.h"
#include "vorn/window/accessibility_tree.h"
#include "vorn/window_input/window_input.h"
#include "vorn/window/tests/platform_window_fixture.h"

namespace vorn {
namespace {

// Records what the tree logs; every fault it repairs is logged, never fatal.
struct LogCapture {
    LogCapture()
    {
        ::testing::internal::CaptureStderr();
        util::log::init(util::log::Filter::parse("info"), util::log::Style::never);
    }
    std::string take() { return ::testing::internal::GetCapturedStderr(); }
};

A11yNode node_with(A11yRole role, std::vector<std::uint64_t> children = {})
{
    A11yNode node;
    node.role = role;
    node.children = std::move(children);
    return node;
}

std::vector<std::uint64_t> ids_of(A11yTreeUpdate const& update)
{
    std::vector<std::uint64_t> ids;
    for (auto const& [id, node] : update.nodes) {
        ids.push_back(id);
    }
    return ids;
}

TEST(AccessibilityTree, AConsistentFrameIsSentAsBuilt)
{
    LogCapture log;
    A11y a11y;
    a11y.begin_frame("Draft");
    ASSERT_TRUE(a11y.builder().push(10, node_with(A11yRole::List)));
    a11y.set_focusable(10, FocusId{1, 1});
    a11y.set_focus(10);
    ASSERT_TRUE(a11y.builder().push(11, node_with(A11yRole::ListItem)));
    a11y.set_active_descendant(11);
    a11y.builder().pop();
    EXPECT_FALSE(a11y.builder().push(11, node_with(A11yRole::ListItem)));  // the same id twice: dropped
    a11y.builder().pop();
    A11yTreeUpdate update = a11y.finish_frame();
    EXPECT_EQ(ids_of(update), (std::vector<std::uint64_t>{11, 10, 0}));  // closing order; the root last
    EXPECT_EQ(update.root, std::optional<std::uint64_t>(0));
    EXPECT_EQ(update.focus, 11u);  // the focused list's active row
    EXPECT_EQ(update.nodes.back().second.label, "Draft");
    EXPECT_EQ(update.nodes.back().second.children, (std::vector<std::uint64_t>{10}));
    EXPECT_EQ(update.nodes[1].second.children, (std::vector<std::uint64_t>{11}));
    EXPECT_EQ(log.take(), "");
}

TEST(AccessibilityTree, AnInconsistentFrameIsLoggedRepairedAndStillSent)
{
    struct Case {
        char const* name;
        void (*build)(A11y&);
        std::vector<std::uint64_t> ids;
        std::uint64_t focus;
        char const* logged;
    };
    Case const cases[] = {
        {"a node left open",
         [](A11y& a) { a.builder().push(5, node_with(A11yRole::Button)); },
         {5, 0}, 0, "a11y: Stack imbalance at end of frame: expected 1 (root), got 2."},
        {"a child that is not in the tree",
         [](A11y& a) {
             a.builder().push(5, node_with(A11yRole::List, {77, 78}));
             a.builder().pop();
         },
         {5, 0}, 0, "a11y: Node 5 references 2 children not present in the tree. Stripping invalid child references."},
        {"an active descendant outside the tree",
         [](A11y& a) {
             a.builder().push(5, node_with(A11yRole::List));
             a.set_focusable(5, FocusId{1, 1});
             a.set_focus(5);
             a.builder().pop();
             a.set_focus(5);
         },
         {5, 0}, 5, "a11y: set_focus called more than once in a single frame; using last-wins (5)"},
        {"a focus on an element without a node",
         [](A11y& a) {
             a.set_focusable(9, FocusId{2, 1});
             a.set_focus(9);
         },
         {0}, 0, "a11y: focused element (FocusId(2v1)) has no accessibility node (it has an id but no role)"},
        {"a closed root",
         [](A11y& a) {
             a.builder().pop();
             a.builder().pop();
         },
         {0}, 0, "a11y: Stack imbalance at end of frame: expected 1 (root), got 0."},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        A11y a11y;
        a11y.begin_frame(std::nullopt);
        c.build(a11y);
        A11yTreeUpdate update = a11y.finish_frame();
        EXPECT_EQ(ids_of(update), c.ids);
        EXPECT_EQ(update.focus, c.focus);
        for (auto const& [id, node] : update.nodes) {
            for (std::uint64_t child : node.children) {
                EXPECT_NE(std::ranges::find(c.ids, child), c.ids.end());
            }
        }
        EXPECT_NE(log.take().find(c.logged), std::string::npos);
    }
}

TEST(AccessibilityTree, FocusAndActiveDescendantRules)
{
    LogCapture log;
    A11y a11y;
    a11y.begin_frame(std::nullopt);
    a11y.builder().push(1, node_with(A11yRole::List));
    a11y.set_focusable(1, FocusId{1, 1});
    a11y.set_focus(1);
    a11y.builder().pop();
    a11y.builder().push(2, node_with(A11yRole::ListItem));
    a11y.set_active_descendant(2);  // built outside the focused list: ignored
    a11y.builder().pop();
    a11y.set_active_descendant(1);  // the focused node itself: refused
    a11y.set_active_descendant(99);  // not in the tree: ignored
    A11yTreeUpdate update = a11y.finish_frame();
    EXPECT_EQ(update.focus, 1u);
    EXPECT_EQ(a11y.active_descendant(), std::nullopt);
    EXPECT_NE(log.take().find("a11y: set_active_descendant called on the focused node (1)"), std::string::npos);

    // An element with an id but no role that keeps the focus is reported once, not each frame.
    LogCapture again;
    for (int frame = 0; frame < 3; ++frame) {
        a11y.begin_frame(std::nullopt);
        a11y.set_focusable(9, FocusId{4, 1});
        a11y.set_focus(9);
        (void)a11y.finish_frame();
    }
    std::string const text = again.take();
    auto const first = text.find("has no accessibility node");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("has no accessibility node", first + 1), std::string::npos);
}

// A view whose element has an id and a role, so it makes a node.
struct Labelled {
    testing::TestBox render(Window&, Context<Labelled>&)
    {
        testing::TestBox box = std::move(testing::test_box().with_id(util::SharedString("save"))).w(px(20)).h(px(10));
        box.role = A11yRole::Button;
        box.name = "Save";
        return box;
    }
};

// A view that names its window while it draws, as the workspace names it after the open page.
struct Titling {
    std::string title;
    testing::TestBox render(Window& window, Context<Titling>&)
    {
        if (window.title() != title) {
            window.set_title(title);
        }
        return testing::test_box();
    }
};

TEST(WindowAccessibility, TheRootReadsTheTitleAViewGaveTheWindowWhileTheFrameWasBuilt)
{
    testing::PlatformWindowFixture f;
    Entity<Titling> view = f.cx.new_entity<Titling>([](Context<Titling>&) { return Titling{"Library"}; });
    f.window([&](Window& w, App&) {
        w.set_title("Sign in");
        w.set_root(AnyView(view));
    });
    ASSERT_TRUE(f.platform->simulate_a11y_activation());
    f.cx.run_until_parked();
    f.platform->simulate_request_frame();
    f.cx.update_entity(view, [](Titling& t, Context<Titling>& cx) {
        t.title = "Chapter Two";
        cx.notify();
    });
    f.platform->simulate_request_frame();
    ASSERT_EQ(f.platform->a11y_updates.size(), 2u);
    for (auto [update, title] : {std::pair{0, "Library"}, std::pair{1, "Chapter Two"}}) {
        A11yTreeUpdate const& sent = f.platform->a11y_updates[std::size_t(update)];
        auto const root = std::ranges::find_if(sent.nodes, [&](auto const& entry) { return sent.root == entry.first; });
        ASSERT_NE(root, sent.nodes.end());
        EXPECT_EQ(root->second.label, title);
    }
}

TEST(WindowAccessibility, TheTreeIsSentOnlyWhileAssistiveTechnologyIsActiveAndActionsReachHandlers)
{
    testing::PlatformWindowFixture f;
    Entity<Labelled> view = f.cx.new_entity<Labelled>([](Context<Labelled>&) { return Labelled{}; });
    f.window([&](Window& w, App&) {
        w.set_title("Draft");
        w.set_root(AnyView(view));
    });
    f.platform->simulate_request_frame();
    EXPECT_TRUE(f.platform->a11y_updates.empty());

    std::optional<A11yTreeUpdate> initial = f.platform->simulate_a11y_activation();
    ASSERT_TRUE(initial);
    EXPECT_EQ(ids_of(*initial), std::vector<std::uint64_t>{0});
    f.cx.run_until_parked();  // the activation refreshes the window
    f.platform->simulate_request_frame();
    ASSERT_EQ(f.platform->a11y_updates.size(), 1u);
    A11yTreeUpdate const& update = f.platform->a11y_updates[0];
    ASSERT_EQ(update.nodes.size(), 2u);
    std::uint64_t const save = update.nodes[0].first;
    EXPECT_EQ(update.nodes[0].second.label, "Save");
    EXPECT_EQ(update.nodes[1].second.label, "Draft");
    EXPECT_EQ(update.nodes[1].second.children, std::vector<std::uint64_t>{save});

    int pressed = 0;
    f.window([&](Window& w, App&) {
        w.on_a11y_action(save, A11yAction::Click, [&](std::optional<std::string> const&, Window& w, App&) {
            ++pressed;
            // Registering again during the call keeps the new handler.
            w.on_a11y_action(save, A11yAction::Click, [&](std::optional<std::string> const&, Window&, App&) { pressed += 10; });
        });
    });
    f.platform->simulate_a11y_action({A11yAction::Click, save, std::nullopt});
    EXPECT_EQ(pressed, 0);  // handled by the window's reader, not inside the platform's call
    f.cx.run_until_parked();
    EXPECT_EQ(pressed, 1);
    f.platform->simulate_a11y_action({A11yAction::Click, save, std::nullopt});
    f.cx.run_until_parked();
    EXPECT_EQ(pressed, 11);

    f.platform->simulate_a11y_deactivation();
    f.cx.run_until_parked();
    f.platform->simulate_request_frame();
    EXPECT_EQ(f.platform->a11y_updates.size(), 1u);
}

// A button of its own cached view: it counts its renders and its presses. With a menu it also
// draws a menu above the frame, whose node goes under the window's.
struct Note {
    util::SharedString label;
    FocusHandle focus;
    bool menu = false;
    int renders = 0;
    int presses = 0;
    Div render(Window&, Context<Note>& cx)
    {
        ++renders;
        auto pressed = [self = cx.weak_entity()](Window&, App& app) {
            (void)self.update(app, [](Note& note, Context<Note>&) { ++note.presses; });
        };
        Div button = div();
        if (menu) {
            button = std::move(button).child(deferred(div()
                                                          .id("menu")
                                                          .role(A11yRole::Menu)
                                                          .aria_label("Menu")
                                                          .absolute()
                                                          .w(px(40))
                                                          .h(px(40))
                                                          .on_a11y_action(A11yAction::Click, pressed)));
        }
        return std::move(button)
            .id(label)
            .role(A11yRole::Button)
            .aria_label(label)
            .w(px(20))
            .h(px(10))
            .track_focus(focus)
            .on_a11y_action(A11yAction::Click, pressed);
    }
};

// Holds the notes as cached views, inside a group of its own.
struct Shelf {
    std::vector<Entity<Note>> notes;
    Div render(Window&, Context<Shelf>&)
    {
        Div shelf = div().id("shelf").role(A11yRole::Group).aria_label("Shelf").flex().size_full();
        for (Entity<Note> const& note : notes) {
            StyleRefinement style;
            style.size.width = px(20);
            style.size.height = px(10);
            shelf = std::move(shelf).child(AnyView(note).cached(std::move(style)));
        }
        return shelf;
    }
};

TEST(WindowAccessibility, AReusedViewsNodesHandlersAndFocusStayInTheTreeUntilItIsNotified)
{
    testing::PlatformWindowFixture f;
    std::vector<Entity<Note>> notes;
    for (std::string_view label : {"First", "Second"}) {
        notes.push_back(f.cx.new_entity<Note>(
            [&](Context<Note>& cx) { return Note{util::SharedString(label), cx.focus_handle(), label == "Second"}; }));
    }
    Entity<Shelf> shelf = f.cx.new_entity<Shelf>([&](Context<Shelf>&) { return Shelf{notes}; });
    f.window([&](Window& w, App&) { w.set_root(AnyView(shelf).cached(StyleRefinement{})); });
    f.platform->simulate_resize({px(200), px(100)}, 1.0f);
    (void)f.platform->simulate_a11y_activation();
    f.cx.run_until_parked();
    auto renders = [&] {
        std::vector<int> counts;
        for (Entity<Note> const& note : notes) {
            counts.push_back(f.cx.read_entity(note, [](Note const& n, App&) { return n.renders; }));
        }
        return counts;
    };
    // The last tree sent: the shelf's children by label, and the focused node's label.
    struct Seen {
        std::vector<std::string> shelf;
        std::string focus;
        std::map<std::string, std::uint64_t> ids;
    };
    auto frame = [&] {
        f.platform->simulate_request_frame();
        Seen seen;
        if (f.platform->a11y_updates.empty()) {
            return seen;
        }
        std::optional<A11yTree> tree = A11yTree::from(f.platform->a11y_updates.back());
        if (!tree) {
            return seen;
        }
        for (auto const& [id, node] : f.platform->a11y_updates.back().nodes) {
            seen.ids[node.label.str()] = id;
        }
        if (A11yNode const* node = tree->node(seen.ids["Shelf"])) {
            for (std::uint64_t child : node->children) {
                seen.shelf.push_back(tree->node(child) ? tree->node(child)->label.str() : "?");
            }
        }
        seen.focus = tree->node(tree->focus()) ? tree->node(tree->focus())->label.str() : "?";
        return seen;
    };

    auto notify_shelf = [&] { f.cx.update([&](App& app) { app.update_entity(shelf, [](Shelf&, Context<Shelf>& c) { c.notify(); }); }); };

    Seen const first = frame();
    EXPECT_EQ(first.shelf, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(first.ids.contains("Menu"));
    EXPECT_EQ(renders(), (std::vector<int>{1, 1}));

    // The shelf draws again; the notes' output is reused, and so are their nodes, their ids and
    // their handlers.
    notify_shelf();
    Seen const reused = frame();
    EXPECT_EQ(renders(), (std::vector<int>{1, 1}));
    EXPECT_EQ(reused.shelf, first.shelf);
    EXPECT_EQ(reused.ids, first.ids);
    f.platform->simulate_a11y_action({A11yAction::Click, reused.ids.at("Second"), std::nullopt});
    f.cx.run_until_parked();
    f.platform->simulate_a11y_action({A11yAction::Click, reused.ids.at("Menu"), std::nullopt});
    f.cx.run_until_parked();
    EXPECT_EQ(f.cx.read_entity(notes[1], [](Note const& n, App&) { return n.presses; }), 2);

    // A focus that moves to a reused view's element is where the tree's focus is.
    FocusHandle const second = f.cx.read_entity(notes[1], [](Note const& n, App&) { return n.focus; });
    f.window([&](Window& w, App& app) { w.input()->focus(second, app); });
    f.cx.run_until_parked();
    (void)frame();
    notify_shelf();
    int const before = renders()[1];
    EXPECT_EQ(frame().focus, "Second");
    EXPECT_EQ(renders()[1], before);

    // A notified view draws afresh and its node changes with it; the other is still reused.
    f.cx.update([&](App& app) {
        notes[0].update(app, [](Note& n, Context<Note>& cx) {
            n.label = util::SharedString("First, edited");
            cx.notify();
        });
    });
    std::vector<int> const counts = renders();
    Seen const changed = frame();
    EXPECT_EQ(changed.shelf, (std::vector<std::string>{"First, edited", "Second"}));
    EXPECT_EQ(renders(), (std::vector<int>{counts[0] + 1, counts[1]}));
    EXPECT_EQ(changed.focus, "Second");
}


A11yNode labelled_node(A11yRole role, std::string_view label, std::vector<std::uint64_t> children = {})
{
    A11yNode node = node_with(role, std::move(children));
    node.label = label;
    return node;
}

std::map<std::uint64_t, A11yNode> by_id(A11yTreeUpdate const& update)
{
    return {update.nodes.begin(), update.nodes.end()};
}

// A frame of a page (1) holding a word count (2) and a button (3): what the page's elements gave
// the tree, and what the count's gave of it.
struct RecordedPage {
    A11yRecord whole;
    A11yRecord count;
};

RecordedPage draw_page(A11y& a11y, bool changes_only, A11yTreeUpdate& update)
{
    RecordedPage page;
    a11y.begin_frame("Draft");
    A11y::PrepaintMark const whole_start = a11y.prepaint_mark();
    a11y.builder().push(1, labelled_node(A11yRole::Group, "Page"));
    A11y::PrepaintMark const count_start = a11y.prepaint_mark();
    a11y.builder().push(2, labelled_node(A11yRole::Label, "12 words"));
    a11y.builder().pop();
    a11y.record_prepaint(count_start, page.count);
    a11y.builder().push(3, labelled_node(A11yRole::Button, "Share"));
    a11y.builder().pop();
    a11y.builder().pop();
    a11y.record_prepaint(whole_start, page.whole);
    update = a11y.finish_frame(changes_only);
    return page;
}

// A record's nodes go into every frame that reuses it, and into the frame that made it: handing
// them to a frame's update, or splicing a part's new nodes into a copy of the record, leaves the
// record as it was.
TEST(AccessibilityTree, ARecordsNodesStayAsRecordedWhateverTheFramesThatReuseItDo)
{
    A11y a11y;
    A11yTreeUpdate first;
    RecordedPage const page = draw_page(a11y, false, first);
    A11yRecord const& whole = page.whole;
    A11yRecord const& part = page.count;
    std::map<std::uint64_t, A11yNode> const drawn = by_id(first);

    for (int frame = 0; frame < 2; ++frame) {
        a11y.begin_frame("Draft");
        a11y.replay_prepaint(whole, std::nullopt);
        EXPECT_EQ(by_id(a11y.finish_frame()), drawn) << "frame " << frame;
    }

    // The part gives another node now; the spliced copy has it, the record it was copied from not.
    A11yRecord now;
    now.nodes.emplace_back(5, std::make_shared<A11yNode>(labelled_node(A11yRole::Label, "13 words")));
    now.tops = {5};
    A11yRecord spliced = whole;
    splice_prepaint(spliced, part, now);
    a11y.begin_frame("Draft");
    a11y.replay_prepaint(spliced, std::nullopt);
    std::map<std::uint64_t, A11yNode> const next = by_id(a11y.finish_frame());
    ASSERT_TRUE(next.contains(1) && next.contains(5));
    EXPECT_FALSE(next.contains(2));
    EXPECT_EQ(next.at(1).children, (std::vector<std::uint64_t>{5, 3}));
    a11y.begin_frame("Draft");
    a11y.replay_prepaint(whole, std::nullopt);
    EXPECT_EQ(by_id(a11y.finish_frame()), drawn);
}

// A press that draws a frame at once (the node it pressed went away) leaves that frame's handlers:
// the node's old ones are not brought back into it.
TEST(WindowAccessibility, AHandlerThatDrawsAFrameLeavesThatFramesHandlers)
{
    testing::PlatformWindowFixture f;
    f.window([&](Window& w, App& app) {
        A11y a11y;
        a11y.begin_frame("Draft");
        int pressed = 0;
        a11y.on_action(5, A11yAction::Click, [&](std::optional<std::string> const&, Window&, App&) {
            ++pressed;
            a11y.begin_frame("Draft");
            (void)a11y.finish_frame();
        });
        A11yActionRequest const press{A11yAction::Click, 5, std::nullopt};
        EXPECT_TRUE(a11y.run_handlers(press, w, app));
        EXPECT_FALSE(a11y.run_handlers(press, w, app));
        EXPECT_EQ(pressed, 1);
    });
}


// For a platform that keeps its tree, a frame drawn again from records sends only what is not the
// last frame's own, and a frame of another shape every node; the tree the platform keeps from them
// is the one whole updates make.
TEST(AccessibilityTree, AFrameOfTheSameShapeSendsOnlyTheNodesItDidNotReuse)
{
    A11y a11y;
    A11yTreeUpdate first;
    RecordedPage const page = draw_page(a11y, true, first);
    A11yRecord const& whole = page.whole;
    A11yRecord const& part = page.count;
    EXPECT_EQ(ids_of(first), (std::vector<std::uint64_t>{2, 3, 1, 0}));
    std::optional<A11yTree> kept = A11yTree::from(first);
    ASSERT_TRUE(kept);

    struct Frame {
        char const* what;
        std::function<void(A11y&)> draw;
        std::vector<std::uint64_t> sent;
    };
    A11yRecord counted;
    counted.nodes.emplace_back(2, std::make_shared<A11yNode>(labelled_node(A11yRole::Label, "13 words")));
    counted.tops = {2};
    A11yRecord spliced = whole;
    splice_prepaint(spliced, part, counted);
    Frame const frames[] = {
        {"drawn again whole", [&](A11y& a) { a.replay_prepaint(whole, std::nullopt); }, {0}},
        // The count's parent is copied to take the new node (a splice puts it after the parent):
        // sent, its children the same.
        {"the count changed", [&](A11y& a) { a.replay_prepaint(spliced, std::nullopt); }, {1, 2, 0}},
        {"drawn again after the change", [&](A11y& a) { a.replay_prepaint(spliced, std::nullopt); }, {0}},
        {"the page gone", [&](A11y&) {}, {0}},
        {"the page back", [&](A11y& a) { a.replay_prepaint(whole, std::nullopt); }, {2, 3, 1, 0}},
        {"a new node beside it",
         [&](A11y& a) {
             a.replay_prepaint(whole, std::nullopt);
             a.builder().push(4, labelled_node(A11yRole::Button, "Export"));
             a.builder().pop();
         },
         {2, 3, 1, 4, 0}},
    };
    for (Frame const& frame : frames) {
        a11y.begin_frame("Draft");
        frame.draw(a11y);
        A11yTreeUpdate changes = a11y.finish_frame(true);
        EXPECT_EQ(ids_of(changes), frame.sent) << frame.what;
        (void)kept->apply(std::move(changes));

        A11y alone;
        alone.begin_frame("Draft");
        frame.draw(alone);
        std::optional<A11yTree> expected = A11yTree::from(alone.finish_frame());
        ASSERT_TRUE(expected);
        ASSERT_EQ(kept->size(), expected->size()) << frame.what;
        for (std::uint64_t id : {0, 1, 2, 3, 4}) {
            ASSERT_EQ(kept->node(id) != nullptr, expected->node(id) != nullptr) << frame.what << " " << id;
            if (kept->node(id)) {
                EXPECT_EQ(*kept->node(id), *expected->node(id)) << frame.what << " " << id;
            }
        }
    }

    // An update the platform did not get: the next one holds the whole tree, though the frame is
    // the last one's again.
    a11y.forget_sent();
    a11y.begin_frame("Draft");
    frames[std::size(frames) - 1].draw(a11y);
    EXPECT_EQ(ids_of(a11y.finish_frame(true)), (std::vector<std::uint64_t>{2, 3, 1, 4, 0}));
}

}  // namespace
}  // namespace vorn
