// The editor entity in a window: caret, alignment, documents and scrolling.

#include "editor/editor.h"

#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/appearance.h"
#include "editor/drawn.h"
#include "editor/init.h"
#include "editor/tests/editor_view.h"
#include "editor/tests/notation.h"
#include "editor/tests/page_fixture.h"
#include "theme/theme.h"
#include "vorn/application/test_app_context.h"
#include "vorn/input/action_registry.h"
#include "vorn/window/window.h"
#include "vorn_linux/text/tests/text_fixture.h"

namespace {

using editor::Editor;
using editor::appearance::Appearance;
using editor::notation::doc;
using vorn::App;
using vorn::Context;
using vorn::Entity;
using vorn::Window;

// An application with the editor's globals installed, a window, and editors made in it.
struct EditorFixture {
    vorn::TestAppContext cx{vorn_linux::testing::make_test_platform(editor::testing::fonts_conf)};
    vorn::AnyWindowHandle window = cx.update([](App& app) {
        theme::init(theme::ThemePreference::Light, app);
        editor::init(app);
        return app.add_window(vorn::TypeId::of<Window>(), [](vorn::AnyWindowHandle h, App& app) {
            auto window = std::make_unique<Window>(h);
            window->set_text_system(app.text_system());
            return window;
        });
    });

    // The caret's blink is a task waiting on the clock: the application is let go so that it ends.
    ~EditorFixture()
    {
        keep_.clear();
        cx.release_app();
        cx.run_until_parked();
    }

    Entity<Editor> make(document::Document document)
    {
        return cx.update([&](App& app) {
            return app
                .update_window_id<Window>(window.window_id(),
                                          [&](Window& w, App& app) {
                                              return app.new_entity<Editor>([&](Context<Editor>& c) {
                                                  return Editor::create(std::move(document), w, c);
                                              });
                                          })
                .value();
        });
    }

    template <typename F>
    decltype(auto) update(Entity<Editor> const& editor, F&& f)
    {
        return cx.update_entity(editor, std::forward<F>(f));
    }

    Editor const& read(Entity<Editor> const& editor)
    {
        return cx.read_entity(editor, [](Editor const& e, App&) -> Editor const& { return e; });
    }

    // Counts the notifications of an editor.
    int* count_notifies(Entity<Editor> const& editor)
    {
        auto count = std::make_shared<int>(0);
        keep_.push_back(cx.update([&](App& app) {
            return app.observe(editor, [count](Entity<Editor>, App&) { ++*count; });
        }));
        counts_.push_back(count);
        return count.get();
    }

private:
    std::vector<vorn::Subscription> keep_;
    std::vector<std::shared_ptr<int>> counts_;
};

TEST(Editor, TheCaretStartsAtTheFirstText)
{
    struct Case {
        std::string_view page;
        document::Position caret;
    } const cases[] = {
        {"<p>ab</p>", 1},
        {"<hr><p>ab</p>", 2},
        {"<hr>", 0},
        {"<blockquote><p>a</p></blockquote>", 2},
    };
    EditorFixture f;
    for (auto const& c : cases) {
        auto const editor = f.make(doc(c.page));
        Editor const& e = f.read(editor);
        EXPECT_EQ(e.selection(), (editor::Selection{c.caret, c.caret})) << c.page;
        EXPECT_EQ(e.revision(), 0u);
        EXPECT_FALSE(e.caret().active);
        EXPECT_EQ(e.blocks().size(), editor::notation::doc(c.page).root()->child_count());
    }
    auto const empty = f.make(document::Document(document::Node::element_node(document::NodeKind::doc(), {})));
    EXPECT_EQ(f.read(empty).selection(), (editor::Selection{0, 0}));
}

TEST(Editor, TakesThePagesAlignmentAtConstruction)
{
    EditorFixture f;
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextAlign(2)); });
    EXPECT_EQ(f.read(f.make(doc("<p>a</p>"))).applied_alignment(), 2);
}

TEST(Editor, ThePagesAlignmentGoesIntoEveryTextblockAndALaterChangeIsAnEditToUndo)
{
    EditorFixture f;
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextAlign(2)); });
    auto const editor = f.make(doc("<p>a</p><hr><blockquote><h2 center>b</h2></blockquote>"));
    // The page opens aligned, with nothing to undo and nothing to save.
    EXPECT_EQ(editor::notation::print(f.read(editor).document()), "<p right>a</p><hr><blockquote><h2 right>b</h2></blockquote>");
    EXPECT_TRUE(f.read(editor).history().undo().empty());

    auto edited = std::make_shared<int>(0);
    vorn::Subscription heard = f.cx.update([&](App& app) {
        return app.subscribe<editor::EditorEvent>(editor, [edited](Entity<Editor>, editor::EditorEvent const& e, App&) {
            *edited += e == editor::EditorEvent::Edited;
        });
    });
    f.update(editor, [](Editor& e, Context<Editor>& cx) { e.select(1, 2, cx); });
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextAlign(1)); });
    EXPECT_EQ(editor::notation::print(f.read(editor).document()), "<p center>a</p><hr><blockquote><h2 center>b</h2></blockquote>");
    EXPECT_EQ(*edited, 1);
    EXPECT_EQ(f.read(editor).history().undo().size(), 1u);
    EXPECT_EQ(f.read(editor).selection(), (editor::Selection{1, 2}));

    // The same alignment again is no change.
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextSize(3)); });
    EXPECT_EQ(*edited, 1);
    EXPECT_EQ(f.read(editor).history().undo().size(), 1u);

    EXPECT_TRUE(f.update(editor, [](Editor& e, Context<Editor>& cx) { return e.undo_latest(cx); }));
    EXPECT_EQ(editor::notation::print(f.read(editor).document()), "<p right>a</p><hr><blockquote><h2 right>b</h2></blockquote>");

    // A page of scene breaks only has no text to align.
    auto const rules = f.make(doc("<hr><hr>"));
    EXPECT_EQ(editor::notation::print(f.read(rules).document()), "<hr><hr>");
}

TEST(Editor, ReplacingTheDocumentKeepsTheViewOnTheSameText)
{
    std::string page;
    for (int i = 0; i < 10; ++i) {
        page += "<p>paragraph " + std::to_string(i) + "</p>";
    }
    // Blocks 3 and 4 of ten become three new blocks: first 3, old end 5, new count 3.
    struct Case {
        std::size_t anchor;
        editor::frame::ScrollAnchor expected;
    } const cases[] = {
        {2, {2, 7.0f}},   // before the change: untouched
        {3, {3, 0.0f}},   // swallowed: the first new block's top
        {4, {3, 0.0f}},
        {5, {6, 7.0f}},   // after it: moved by one more block
        {9, {10, 7.0f}},
    };
    EditorFixture f;
    for (auto const& c : cases) {
        auto const editor = f.make(doc(page));
        // Built from the same nodes, so that only the middle differs.
        document::Node const root = f.read(editor).document().root();
        std::vector<document::Node> children = root->children().to_vector();
        children.erase(children.begin() + 3, children.begin() + 5);
        for (int i = 0; i < 3; ++i) {
            children.insert(children.begin() + 3 + i, document::Node::element_node(
                document::NodeKind::paragraph(), {document::Node::text_node("fresh " + std::to_string(i))}));
        }
        f.update(editor, [](Editor& e, Context<Editor>& cx) { e.select(5, 5, cx); });
        int* notified = f.count_notifies(editor);
        f.update(editor, [&](Editor& e, Context<Editor>& cx) {
            e.scroll_to_anchor({c.anchor, 7.0f});
            e.set_document(document::Document(document::Node::element_node(document::NodeKind::doc(), children)), cx);
        });
        Editor const& e = f.read(editor);
        EXPECT_EQ(e.scroll_anchor(), c.expected) << c.anchor;
        EXPECT_EQ(e.revision(), 1u);
        EXPECT_EQ(e.blocks().size(), 11u);
        EXPECT_EQ(e.selection(), (editor::Selection{5, 5}));  // callers map the selection themselves
        EXPECT_EQ(*notified, 0);                              // and notify
    }
}

// What the view is asked between two frames: a later reveal replaces an earlier one, and a frame
// takes every request once. The wheel moves by whole device pixels and carries the rest, so that
// many small steps add up to what they asked.
TEST(Editor, TheViewKeepsTheLatestRevealAndTheWheelLosesNothing)
{
    EditorFixture f;
    auto const editor = f.make(doc("<p>abc</p><p>def</p>"));
    f.update(editor, [](Editor& e, Context<Editor>&) {
        e.reveal(3);
        e.scroll_to(0.5f);
        e.reveal(6);
        editor::ScrollRequests const taken = e.take_scroll_requests();
        EXPECT_EQ(taken.reveal, 6u);
        EXPECT_EQ(taken.to_fraction, 0.5f);
        EXPECT_FALSE(e.reveal_request()) << "taken once";
        EXPECT_FALSE(e.scroll_to_fraction());

        e.scroll_to_anchor({1, 0.0f});
        for (int step = 1; step <= 10; ++step) {
            EXPECT_TRUE(e.scroll_by_wheel(0.3f, 2.0f));
            float const device = e.scroll_anchor().offset * 2.0f;
            EXPECT_FLOAT_EQ(device, std::round(device)) << "step " << step;
        }
        EXPECT_NEAR(e.scroll_anchor().offset, 3.0f, 1e-4f);
        EXPECT_EQ(e.scroll_anchor().block, 1u);
    });
}

TEST(Editor, PlacingTheCaretRunsTheSelectionSequence)
{
    EditorFixture f;
    auto const editor = f.make(doc("<p>abc</p><p>def</p>"));
    int* notified = f.count_notifies(editor);
    f.update(editor, [](Editor& e, Context<Editor>& cx) {
        e.store_marks(document::MarkSet{});
        e.mark_composition(document::Range{1, 2});
        e.keep_goal_x(40.0f);
        e.note_input_rule();
        e.place_caret(7, cx);
    });
    Editor const& placed = f.read(editor);
    EXPECT_EQ(placed.selection(), (editor::Selection{7, 7}));
    EXPECT_FALSE(placed.stored_marks());
    EXPECT_FALSE(placed.marked_range());
    EXPECT_FALSE(placed.goal_x());
    EXPECT_FALSE(placed.input_rule_applied());
    EXPECT_EQ(placed.reveal_request(), 7u);
    EXPECT_FALSE(placed.caret().visible);  // the caret is not active: no blink restarts
    EXPECT_EQ(*notified, 1);

    // A position the document cannot resolve changes nothing and tells no one.
    f.update(editor, [](Editor& e, Context<Editor>& cx) { e.place_caret(100, cx); });
    EXPECT_EQ(f.read(editor).selection(), (editor::Selection{7, 7}));
    EXPECT_EQ(*notified, 1);

    // With focus the caret shows at once.
    f.update(editor, [](Editor& e, Context<Editor>& cx) {
        e.on_focus(cx);
        editor::testing::EditorTestView::hide_caret(e);
        e.place_caret(2, cx);
    });
    EXPECT_TRUE(f.read(editor).caret().visible);
}

TEST(Editor, BlurOnlyDeactivatesTheCaret)
{
    EditorFixture f;
    auto const editor = f.make(doc("<p>abc</p>"));
    f.update(editor, [](Editor& e, Context<Editor>& cx) { e.select(1, 3, cx); });
    int* notified = f.count_notifies(editor);
    f.update(editor, [](Editor& e, Context<Editor>& cx) {
        e.on_blur(cx);
    });
    EXPECT_EQ(*notified, 1);
    EXPECT_FALSE(f.read(editor).caret().active);
    EXPECT_EQ(f.read(editor).selection(), (editor::Selection{1, 3}));

    f.update(editor, [](Editor& e, Context<Editor>& cx) { e.on_focus(cx); });
    EXPECT_TRUE(f.read(editor).caret().active);
    f.update(editor, [](Editor& e, Context<Editor>& cx) { e.on_blur(cx); });
    EXPECT_FALSE(f.read(editor).caret().active);
    EXPECT_EQ(*notified, 3);
}

TEST(Editor, AnAppearanceChangeRedrawsEveryEditor)
{
    EditorFixture f;
    auto const editor = f.make(doc("<p>abc</p>"));
    int* notified = f.count_notifies(editor);
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextSize(2)); });
    EXPECT_EQ(*notified, 1);
    // The same choice again changes nothing and tells no one.
    f.cx.update([](App& app) { app.dispatch_action(editor::appearance::SetTextSize(2)); });
    EXPECT_EQ(*notified, 1);
}

TEST(Editor, PlacesItsPageInTheWindow)
{
    EditorFixture f;
    auto const editor = f.make(doc("<h1>Title</h1><p>First paragraph of the page.</p><p>Second.</p>"));
    f.cx.update([&](App& app) {
        app.update_window_id<Window>(f.window.window_id(), [&](Window& window, App& app) {
               app.update_entity(editor, [&](Editor& e, Context<Editor>& cx) {
                   auto const column = e.column(0, 800, window, cx);
                   auto const anchor = e.settle_scroll({2, 500.0f}, column,
                                                       {{vorn::px(0), vorn::px(0)}, {vorn::px(800), vorn::px(600)}}, 0.0f,
                                                       window, cx);
                   EXPECT_EQ(anchor, (editor::frame::ScrollAnchor{0, 0.0f}));
                   auto const placed = e.place(anchor, column, 0, 600, 0.0f, window, cx);
                   ASSERT_EQ(placed.size(), 3u);
                   EXPECT_EQ(placed[0].style.font.weight, vorn::font_weight_medium);
                   EXPECT_EQ(placed[0].style.color, theme::ActiveTheme::theme(app).light.text);
                   auto const row = e.row_at(e.blocks()[1].start, placed, column, 0.0f, window, cx);
                   ASSERT_TRUE(row);
                   EXPECT_TRUE(row->found);
               });
           }).value();
    });
}

}  // namespace
