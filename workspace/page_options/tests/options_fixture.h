/*
 * Draws a PageOptions menu and records what comes out of it. The constructor of OptionsFixture
 * creates the menu and subscribes to its events, while the callback from make_kit draws it inside
 * a div that handles the actions. Both work on one Shared, which is how the callback learns of a
 * menu created after it. A render has to come before the menu, because it creates the focus handle
 * the menu is opened with. Tests then send keys and clicks through the kit, or call update, and
 * read the log, the actions, the focus or the accessible tree.
 */
#pragma once

// The page options in a window of the test platform, placed at the top right inside a focusable
// stand-in for the workspace that logs the actions reaching it and where the focus was then. The
// menu's own events are logged in the same list, so a test reads the order of everything.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/appearance.h"
#include "ui/init.h"
#include "ui/pressed_outside.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "vorn/a11y/a11y_tree.h"
#include "vorn/app/dismiss_event.h"
#include "workspace/commands/actions.h"
#include "workspace/page_options/actions.h"
#include "workspace/page_options/page_options.h"
#include "workspace/transfers/actions.h"
#include "workspace/writing_record/actions.h"

namespace workspace::page_options::testing {

using vorn::point;
using vorn::px;

// Held through shared_ptr by the fixture, the render callback and the event handlers, so it lives
// as long as the last of them.
struct Shared {
    // Takes action names, "dismissed" and "pressed outside". A name carries a suffix when the
    // focus was not on the workspace as the action arrived.
    std::vector<std::string> log;
    // The actions that reached the workspace, in order.
    std::vector<std::shared_ptr<vorn::Action const>> actions;
    // Empty until the first render, then the same handle for the whole test.
    std::optional<vorn::FocusHandle> workspace;
    // Empty until OptionsFixture has created the menu; renders before that draw the workspace
    // alone.
    std::optional<vorn::Entity<PageOptions>> menu;
};

// Makes the handler for one action type. The focus is compared while the handler runs, so an
// action dispatched before the focus went back gets the suffix, and a test expecting the plain
// name fails.
template <typename A>
auto logging(std::shared_ptr<Shared> shared)
{
    return [shared](A const& action, vorn::Window& window, vorn::App&) {
        bool const focused = window.input()->focus() == shared->workspace->id();
        shared->log.push_back(std::string(A::action_name) + (focused ? "" : " (not from the workspace)"));
        // The action is only lent to the handler, so a clone is kept for tests to cast to its own
        // type and compare.
        shared->actions.push_back(std::shared_ptr<vorn::Action const>(action.boxed_clone()));
    };
}

inline ui::testing::KitFixture make_kit(std::shared_ptr<Shared> shared)
{
    return ui::testing::KitFixture([shared](vorn::Window& window, vorn::App& app) {
        // Runs at the start of each render, ahead of the elements; target_bounds later asks the
        // same registry what is on screen.
        ui::vael_target::VaelTargets::next_frame(window, app);
        // Created once and kept. A new handle at each render would no longer match the one the
        // menu was given, and the focus checks would fail.
        if (!shared->workspace) {
            shared->workspace = app.focus_handle();
        }
        // Only action types registered on this div reach the log. A row with a new action needs
        // its own on_action here, or choosing it leaves no entry.
        vorn::Div workspace = vorn::div()
                                  .id("workspace")
                                  .relative()
                                  .size_full()
                                  .track_focus(*shared->workspace)
                                  .on_action<ShareProject>(logging<ShareProject>(shared))
                                  .on_action<ToggleMinimalMode>(logging<ToggleMinimalMode>(shared))
                                  .on_action<writing_record::OpenWritingRecord>(logging<writing_record::OpenWritingRecord>(shared))
                                  .on_action<transfers::ImportManuscript>(logging<transfers::ImportManuscript>(shared))
                                  .on_action<transfers::ExportProject>(logging<transfers::ExportProject>(shared))
                                  .on_action<commands::DuplicateProject>(logging<commands::DuplicateProject>(shared))
                                  .on_action<commands::TrashProject>(logging<commands::TrashProject>(shared));
        if (shared->menu) {
            workspace = std::move(workspace).child(vorn::div().absolute().top(px(10)).right(px(10)).child(vorn::AnyView(*shared->menu)));
        }
        return vorn::into_any_element(ui::testing::page().child(std::move(workspace)));
    });
}

class OptionsFixture {
public:
    // The defaults suit tests that don't look at the facts; only words, editor and minimal mode
    // can be varied.
    explicit OptionsFixture(std::uint64_t words = 12, std::string edited_by = "Ana", bool minimal = false)
    {
        // The appearance is installed before the menu exists; look() reads it back as a global of
        // the app.
        f.cx.update([](vorn::App& app) {
            ui::init(app);
            editor::appearance::install(app);
        });
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            // Filled by position, so the values must keep the order of Opening's fields. The edit
            // lies three hours before the test runs, and the workspace handle must already have
            // been set by a render.
            Opening opening{"project-salt-road",
                            "page-salt-road-2",
                            util::DateTime{std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - std::chrono::hours(3)},
                            std::move(edited_by),
                            words,
                            minimal,
                            *shared->workspace,
                            anchors,
                            placement};
            shared->menu = app.new_entity<PageOptions>([&](vorn::Context<PageOptions>& c) { return PageOptions(std::move(opening), c); });
            // The handlers capture the Shared and not the fixture, so they need no pointer back to
            // this object.
            subscriptions.push_back(app.subscribe<vorn::DismissEvent>(
                *shared->menu, [s = shared](vorn::Entity<PageOptions>, vorn::DismissEvent const&, vorn::App&) { s->log.push_back("dismissed"); }));
            subscriptions.push_back(app.subscribe<ui::menu_slot::PressedOutside>(
                *shared->menu,
                [s = shared](vorn::Entity<PageOptions>, ui::menu_slot::PressedOutside const&, vorn::App&) { s->log.push_back("pressed outside"); }));
            // Gives the menu the focus, so a test can press keys at once.
            window.input()->focus(app.read_entity(*shared->menu).focus_handle(), app);
        });
        // The second frame sees the bounds the first one recorded.
        f.draw();
        f.draw();
    }
    // Drops the subscriptions while f, and the app within it, still exists.
    ~OptionsFixture() { subscriptions.clear(); }

    // Refers to the living entity and is no snapshot: a value to be compared across a key or click
    // has to be copied first.
    PageOptions const& menu() { return f.cx.update([&](vorn::App& app) -> PageOptions const& { return app.read_entity(*shared->menu); }); }
    // Runs body on the menu, then lets queued work finish and draws, so the log, focus and targets
    // are up to date on return.
    template <typename F>
    void update(F&& body)
    {
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            app.update_entity(*shared->menu, [&](PageOptions& options, vorn::Context<PageOptions>& cx) { body(options, window, cx); });
        });
        f.cx.run_until_parked();
        f.draw();
    }
    // Returned by value, so a test can keep the look from before a click and compare it with the
    // one after.
    editor::appearance::Appearance look()
    {
        return f.cx.update([](vorn::App& app) { return app.global<editor::appearance::Appearance>(); });
    }
    bool menu_focused() { return f.focused() == menu().focus_handle().id(); }
    bool workspace_focused() { return f.focused() == shared->workspace->id(); }
    std::vector<std::string> const& log() const { return shared->log; }

    // Where a companion target was drawn in the frame on screen.
    std::optional<vorn::Bounds<vorn::Pixels>> target_bounds(std::string_view id)
    {
        // Several targets may share an id; the last one listed is taken. With none there is no
        // last element to return, hence the check for empty.
        auto const bounds = f.with_window(
            [&](vorn::Window& window, vorn::App& app) { return ui::vael_target::VaelTargets::all_on_screen(id, window, app); });
        if (bounds.empty()) {
            return std::nullopt;
        }
        return bounds.back();
    }
    // The middle of the target, as a place to click. Where something else covers the middle, take
    // a point from target_bounds instead.
    std::optional<vorn::Point<vorn::Pixels>> target(std::string_view id)
    {
        auto const bounds = target_bounds(id);
        return bounds ? std::optional(bounds->center()) : std::nullopt;
    }
    // The accessible tree as the window's updates built it so far.
    std::optional<vorn::A11yTree> tree()
    {
        // Accessibility is switched on at the first call only, and the draw gives the platform an
        // update to start from. Keys pressed before that call show up as the state reached.
        if (platform_a11y_ == false) {
            f.platform->simulate_a11y_activation();
            platform_a11y_ = true;
            f.draw();
        }
        // Rebuilt from the start at each call: the first update makes the tree and the later ones
        // are applied in order. If the first yields no tree, the loop is skipped and nullopt
        // returned.
        auto tree = vorn::A11yTree::from(f.platform->a11y_updates.front());
        for (std::size_t i = 1; tree && i < f.platform->a11y_updates.size(); ++i) {
            (void)tree->apply(f.platform->a11y_updates[i]);
        }
        return tree;
    }
    // The label of the node assistive technology is told has the focus, "" for none.
    std::string focused_label()
    {
        // The tree is kept in a local because the node pointer points into it; the label is copied
        // out before the tree goes.
        auto const built = tree();
        vorn::A11yNode const* focused = built ? built->node(built->focus()) : nullptr;
        return focused ? focused->label.str() : std::string();
    }
    // The bounds of the first node of the accessible tree with `label`, in logical pixels.
    std::optional<vorn::Bounds<vorn::Pixels>> node(std::string_view label)
    {
        auto const tree = this->tree();
        // Nodes still to visit, taken from the back. Children are appended in order, so the last
        // child is visited first, and of two siblings with the same label the later is found.
        // Without a tree the 0 is never looked up.
        std::vector<std::uint64_t> todo{tree ? tree->root() : 0};
        while (tree && !todo.empty()) {
            auto const* found = tree->node(todo.back());
            todo.pop_back();
            if (found == nullptr) {
                continue;
            }
            // The whole label must match: "Word count" does not find "Word count: 12 words".
            if (found->label == label) {
                auto const& r = found->bounds;
                // Turns two corners into origin and size: x0 = 100 and x1 = 130 give an origin at
                // 100 and a width of 30.
                return vorn::Bounds<vorn::Pixels>{point(px(static_cast<float>(r.x0)), px(static_cast<float>(r.y0))),
                                                  {px(static_cast<float>(r.x1 - r.x0)), px(static_cast<float>(r.y1 - r.y0))}};
            }
            todo.insert(todo.end(), found->children.begin(), found->children.end());
        }
        return std::nullopt;
    }

    // Must stay above f: members are initialised in the order declared, and make_kit captures this
    // pointer.
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    // Passed to the menu in its Opening and asked by tests for bounds by name, such as
    // "page-options-menu".
    ui::anchors::Anchors anchors;
    // Stands for a 28 px square button at (700, 0). Tests expect to find it again in the share
    // action.
    ui::menu_slot::Placement placement = ui::menu_slot::Placement::below_end({point(px(700), px(0)), {px(28), px(28)}});
    ui::testing::KitFixture f = make_kit(shared);
    std::vector<vorn::Subscription> subscriptions;

private:
    bool platform_a11y_ = false;
};

}  // namespace workspace::page_options::testing
