// Tests that whatever closes, hides or removes the focused element leaves the window a focus drawn,
// named by the frame that removed it.

#include <algorithm>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/input/dispatch_tree.h"
#include "vorn/window/accessibility_tree.h"
#include "vorn/window/tests/platform_window_fixture.h"
#include "vorn/window_input/window_input.h"

// Whatever closes, hides or removes the focused element (a dialog, a popup, a row), the focus goes
// to the control that opened it, else to the stop beside it in its nearest focusable ancestor,
// else to the window's first stop.
namespace vorn {
namespace {

// A page of three buttons, a list of rows inside a focusable list, and, while shown, a menu and a
// dialog: every control a tab stop with a node of its own.
struct Stage {
    // The handles live in the stage and are not made in render(), so each frame draws the same
    // controls under the same focus ids.
    std::vector<FocusHandle> page;
    // Not made a tab stop, unlike the rows in it: it can hold the focus but is not one of the
    // stops the focus is handed on to.
    FocusHandle list;
    std::vector<FocusHandle> rows;
    bool list_shown = true;
    // Without a value the menu is not drawn at all, and the same holds for the dialog. Resetting
    // one closes it and drops the stage's handles to its controls.
    std::optional<std::vector<FocusHandle>> menu;
    std::optional<std::vector<FocusHandle>> dialog;
    // The dialog's own handle, which what it holds lies inside, as a modal dialog's scrim.
    FocusHandle dialog_own;

    // The name serves as both id and accessible label, which lets a test find the control's node
    // by a label such as "page 1".
    static Div control(std::string const& name, FocusHandle const& handle)
    {
        return div().id(ElementId(util::SharedString(name))).role(A11yRole::Button).aria_label(util::SharedString(name))
            .track_focus(handle).w(px(10)).h(px(10));
    }
    // Names come from the position, not from the handle. After row 1 of three is erased, the
    // former "row 2" is drawn as "row 1" but keeps its focus id, which is why the tests compare
    // ids.
    static Div group(ElementId id, char const* name, std::vector<FocusHandle> const& handles)
    {
        Div box = div().id(std::move(id)).flex();
        for (std::size_t i = 0; i < handles.size(); ++i) {
            box = std::move(box).child(control(fmt::format("{} {}", name, i), handles[i]));
        }
        return box;
    }

    // The page comes first, so its first button is the window's first stop, the last resort when
    // nothing nearer can take the focus. The root tracks no focus itself.
    Div render(Window&, Context<Stage>&)
    {
        Div root = div().id("stage").flex().flex_col().size_full().child(group("page", "page", page));
        if (list_shown) {
            // Tracking a handle on the group makes the list a focusable ancestor of its rows. The
            // page and menu groups have none.
            root = std::move(root).child(group("list", "row", rows).track_focus(list));
        }
        if (menu) {
            root = std::move(root).child(group("menu", "menu", *menu));
        }
        if (dialog) {
            root = std::move(root).child(group("dialog", "dialog", *dialog).track_focus(dialog_own));
        }
        return root;
    }
};

std::vector<FocusHandle> stops(std::size_t count, App& app)
{
    std::vector<FocusHandle> handles;
    for (std::size_t i = 0; i < count; ++i) {
        handles.push_back(app.focus_handle());
        // Set on each handle, since the tests that hand the focus to a neighbour or to the first
        // stop depend on it.
        handles.back().set_tab_stop(true);
    }
    return handles;
}

struct StageFixture : testing::PlatformWindowFixture {
    Entity<Stage> stage;

    StageFixture()
        : stage(cx.new_entity<Stage>([](Context<Stage>& cx) {
              // The values follow the order of the fields: three page buttons, the list's handle,
              // three rows, the list shown, no menu, no dialog, and the dialog's own handle.
              return Stage{stops(3, cx), cx.focus_handle(), stops(3, cx), true, std::nullopt, std::nullopt, cx.focus_handle()};
          }))
    {
        window([&](Window& w, App&) { w.set_root(AnyView(stage)); });
        // The page is drawn once before a test begins, so its controls are already in a rendered
        // frame when the first focus is set.
        draw();
    }
    void draw()
    {
        // Pending changes run first so that the frame shows them. The second run lets what the
        // frame itself queued finish before a test reads the focus.
        cx.run_until_parked();
        platform->simulate_request_frame();
        cx.run_until_parked();
    }
    // Changes the stage, focuses what `focus` picks of it (if anything) and draws.
    void change(std::function<void(Stage&, App&)> const& edit,
                std::function<std::optional<FocusHandle>(Stage const&)> const& focus = {})
    {
        cx.update([&](App& app) {
            stage.update(app, [&](Stage& s, Context<Stage>& c) {
                edit(s, c);
                // Notifies even when the edit changed nothing, so that steps which only move the
                // focus mark the view for drawing too.
                c.notify();
            });
        });
        // Runs after the edit, because the handle picked may be one the edit has just made, such
        // as the first control of a new dialog. It also runs before the draw, so such a control is
        // focused before its first frame.
        if (focus) {
            window([&](Window& w, App& app) {
                if (auto handle = focus(app.read_entity(stage))) {
                    w.input()->focus(*handle, app);
                }
            });
        }
        draw();
    }
    std::optional<FocusId> focused()
    {
        return window([](Window& w, App&) { return w.focused(); });
    }
    bool focus_drawn()
    {
        return window([](Window& w, App&) {
            // A focus id alone proves little, as it may name an element that is no longer drawn.
            // The id must also have a node in the frame last rendered.
            return w.focused() && w.input()->rendered_frame().dispatch_tree.focusable_node_id(*w.focused()).has_value();
        });
    }
};

// The edit for steps that only move the focus.
auto const keep = [](Stage&, App&) {};

TEST(FocusHandoff, WhatClosesHidesOrRemovesTheFocusedElementLeavesAFocusDrawn)
{
    // expected is evaluated after the steps, so its indices count what is left in the stage, not
    // what was there at the start.
    struct Case {
        char const* name;
        std::function<void(StageFixture&)> steps;
        // The control that has the focus once the focused one went.
        std::function<FocusId(Stage const&)> expected;
    };
    Case const cases[] = {
        {"a dialog closed gives the focus back to the control that opened it",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[1]; });
             f.change([](Stage& s, App& app) { s.dialog = stops(2, app); }, [](Stage const& s) { return (*s.dialog)[0]; });
             // Moving within the dialog makes its first control the previous focus. That one goes
             // with the dialog as well, so the way back has to pass over it to reach page 1.
             f.change(keep, [](Stage const& s) { return (*s.dialog)[1]; });
             f.change([](Stage& s, App&) { s.dialog.reset(); });
         },
         [](Stage const& s) { return s.page[1].id(); }},
        {"a dialog opened from a menu's row, which went with the menu, gives it to the menu's button",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[2]; });
             f.change([](Stage& s, App& app) { s.menu = stops(3, app); }, [](Stage const& s) { return (*s.menu)[0]; });
             f.change(keep, [](Stage const& s) { return (*s.menu)[2]; });
             // The menu goes in the same frame in which the dialog opens. The focus has been on
             // page 2, two menu rows and the dialog, so when the dialog closes both rows are
             // passed over.
             f.change(
                 [](Stage& s, App& app) {
                     s.menu.reset();
                     s.dialog = stops(2, app);
                 },
                 [](Stage const& s) { return (*s.dialog)[0]; });
             f.change([](Stage& s, App&) { s.dialog.reset(); });
         },
         [](Stage const& s) { return s.page[2].id(); }},
        {"a control removed from a dialog that stays keeps the focus in the dialog, not where it came from",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[0]; });
             f.change([](Stage& s, App& app) { s.dialog = stops(2, app); }, [](Stage const& s) { return (*s.dialog)[0]; });
             // The erased control had the focus. The dialog's other control moves to index 0, so
             // the expected one is that neighbour and not page 0, from where the dialog was
             // opened.
             f.change([](Stage& s, App&) { s.dialog->erase(s.dialog->begin()); });
         },
         [](Stage const& s) { return (*s.dialog)[0].id(); }},
        {"a popup whose control was released goes the same way",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[0]; });
             f.change([](Stage& s, App& app) { s.menu = stops(1, app); }, [](Stage const& s) { return (*s.menu)[0]; });
             f.change([](Stage& s, App&) { s.menu.reset(); });
             // One more frame than in the dialog cases: the focus has to stand on the opener still
             // after it.
             f.draw();
         },
         [](Stage const& s) { return s.page[0].id(); }},
        {"a row removed, with nothing focused before it, hands on to the row after it",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.rows[1]; });
             // Of rows 0, 1 and 2 the middle one goes, so the former row 2 is now at index 1, the
             // index expected below.
             f.change([](Stage& s, App&) { s.rows.erase(s.rows.begin() + 1); });
         },
         [](Stage const& s) { return s.rows[1].id(); }},
        {"the last row removed hands on to the row before it",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.rows[2]; });
             f.change([](Stage& s, App&) { s.rows.pop_back(); });
         },
         [](Stage const& s) { return s.rows[1].id(); }},
        {"every row removed leaves the focus on their list",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.rows[0]; });
             // The list is still drawn, only empty, so its own handle remains the nearest place
             // for the focus.
             f.change([](Stage& s, App&) { s.rows.clear(); });
         },
         [](Stage const& s) { return s.list.id(); }},
        {"a hidden list, with nothing around it that takes the focus, hands on to the page's first stop",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.rows[0]; });
             // This takes the list's handle out of the frame together with the rows, so the
             // nearest focusable ancestor is gone too.
             f.change([](Stage& s, App&) { s.list_shown = false; });
         },
         [](Stage const& s) { return s.page[0].id(); }},
        {"a focus given back to a control that went meanwhile goes where the focus came from",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[1]; });
             f.change([](Stage& s, App& app) { s.menu = stops(2, app); }, [](Stage const& s) { return (*s.menu)[0]; });
             f.change(keep, [](Stage const& s) { return (*s.menu)[1]; });
             // The owner gives the focus back to the row it remembers, which went with the menu.
             std::optional<FocusHandle> gone = f.window([&](Window&, App& app) { return std::optional((*app.read_entity(f.stage).menu)[0]); });
             // The focus is set after the reset, on a row that was drawn before but will not be in
             // this frame. Unlike a control still to be drawn for the first time, it is not waited
             // for.
             f.change([](Stage& s, App&) { s.menu.reset(); }, [&](Stage const&) { return gone; });
         },
         [](Stage const& s) { return s.page[1].id(); }},
        {"a focus put on a control before it is first drawn waits for it",
         [](StageFixture& f) {
             f.change(keep, [](Stage const& s) { return s.page[1]; });
             std::optional<FocusHandle> later = f.cx.update([](App& app) { return std::optional(stops(1, app)[0]); });
             // The stage does not hold this handle yet, so two frames are drawn without it. The
             // focus must stay on it through both and not fall back to page 1, until the menu
             // draws it.
             f.change(keep, [&](Stage const&) { return later; });
             f.draw();
             f.change([&](Stage& s, App&) { s.menu = std::vector<FocusHandle>{*later}; });
         },
         [](Stage const& s) { return (*s.menu)[0].id(); }},
    };
    for (Case const& c : cases) {
        // A new window and stage for each case, so no focus history carries over from the one
        // before.
        StageFixture f;
        c.steps(f);
        EXPECT_EQ(f.focused(), f.window([&](Window&, App& app) { return c.expected(app.read_entity(f.stage)); })) << c.name;
        EXPECT_TRUE(f.focus_drawn()) << c.name;
        // The next frame draws the control focused, and the focus stays.
        f.draw();
        EXPECT_EQ(f.focused(), f.window([&](Window&, App& app) { return c.expected(app.read_entity(f.stage)); })) << c.name;
    }
}

// The frame that closes a focused dialog already says where the focus went: what a reader or a
// test reads next is the window as it stands, with no frame naming a focus that is gone.
TEST(FocusHandoff, TheFrameThatClosesTheFocusedDialogSaysWhereTheFocusWent)
{
    StageFixture f;
    // Asks for accessibility trees before the focus moves, so the updates read below show the open
    // dialog.
    f.platform->simulate_a11y_activation();
    f.draw();
    f.change(keep, [](Stage const& s) { return s.page[1]; });
    f.change([](Stage& s, App& app) { s.dialog = stops(2, app); }, [](Stage const& s) { return (*s.dialog)[0]; });
    // Finds the id of the first node with this label, or nothing if the tree has none.
    auto node_of = [](A11yTreeUpdate const& update, std::string_view label) -> std::optional<std::uint64_t> {
        auto found = std::ranges::find_if(update.nodes, [&](auto const& entry) { return entry.second.label == label; });
        return found == update.nodes.end() ? std::nullopt : std::optional(found->first);
    };
    ASSERT_FALSE(f.platform->a11y_updates.empty());
    EXPECT_EQ(std::optional(f.platform->a11y_updates.back().focus), node_of(f.platform->a11y_updates.back(), "dialog 0"));
    // Taken while the dialog is still open. The updates after the close are compared with this id,
    // so the opener's node has to keep it from frame to frame.
    std::optional<std::uint64_t> const opener = node_of(f.platform->a11y_updates.back(), "page 1");
    ASSERT_TRUE(opener);

    // Marks where the close begins, so that each update it causes is checked. Looking at the last
    // one alone would miss an earlier frame that named the closed dialog.
    std::size_t const before = f.platform->a11y_updates.size();
    f.change([](Stage& s, App&) { s.dialog.reset(); });
    auto const& updates = f.platform->a11y_updates;
    // Without at least one new update the loop below would pass having checked nothing.
    ASSERT_GT(updates.size(), before);
    for (std::size_t i = before; i < updates.size(); ++i) {
        EXPECT_EQ(updates[i].focus, *opener) << "update " << i - before << " after the close";
        EXPECT_FALSE(node_of(updates[i], "dialog 0")) << "update " << i - before << " after the close";
        // The page must be in the tree as well: an empty tree would also lack the dialog.
        EXPECT_TRUE(node_of(updates[i], "page 0")) << "update " << i - before << " holds the window";
    }
}

}  // namespace
}  // namespace vorn
