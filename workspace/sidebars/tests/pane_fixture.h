/*
 * Puts a workspace sidebar in a window and drives it with simulated pointer input. A test first
 * calls show, which opens the workspace if needed and makes a Pane the window's root view; the
 * other helpers rely on that pane. Input helpers send events and then draw a frame, so their
 * effect is on screen when they return. Lookups by target read what the last frame drew, whereas
 * the menu helpers read the workspace's open popup directly.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/context_menu.h"
#include "ui/init.h"
#include "ui/vael_target.h"
#include "vorn/elements/div.h"
#include "workspace/tests/workspace_fixture.h"

namespace workspace::testing {

// A workspace whose window draws one of its sidebars in a sidebar's width, beside the workspace's
// menus, and takes real pointer input.
class PaneTest : public WorkspaceTest {
protected:
    using Draw = std::function<vorn::AnyElement(Workspace&, vorn::Window&, vorn::Context<Workspace>&)>;

    // The window's root view. It owns the drawing function, so the function is called again on
    // each frame and must not refer to locals of a test that have gone.
    struct Pane {
        vorn::Entity<Workspace> workspace;
        Draw draw;
        // `draw` makes the whole window, overlays included.
        bool whole = false;

        vorn::AnyElement render(vorn::Window& window, vorn::Context<Pane>& cx)
        {
            return workspace.update(cx, [&](Workspace& w, vorn::Context<Workspace>& c) {
                // Returns ahead of the target turnover, the focus tracking and the popups below,
                // so a function that draws the whole window has to see to these itself.
                if (whole) {
                    return draw(w, window, c);
                }
                // Comes before the sidebar is drawn, so that the targets registered while drawing
                // belong to the new frame.
                ui::vael_target::VaelTargets::next_frame(window, c);
                vorn::Div root = vorn::div()
                                     .size_full()
                                     .relative()
                                     .track_focus(w.focus_handle())
                                     .flex()
                                     .child(vorn::div().w(vorn::rems(18)).h_full().flex().flex_col().child(draw(w, window, c)));
                // Added after the sidebar, so popups are later children of the root, and it is
                // relative so that they can be placed against it.
                for (auto& popup : w.menu_slot().render(ui::menu_slot::host_priority, window, c)) {
                    root = std::move(root).child(std::move(popup));
                }
                return vorn::into_any_element(std::move(root));
            });
        }
    };

    void SetUp() override
    {
        // The base creates the app context that the next line uses, so it goes first.
        WorkspaceTest::SetUp();
        cx->update([](vorn::App& app) { ui::init(app); });
    }

    void TearDown() override
    {
        // The pane holds a handle on the workspace and has to be let go while the app still
        // exists.
        pane.reset();
        WorkspaceTest::TearDown();
    }

    // Opens the workspace and shows what `draw` makes of it.
    void show(Draw draw, bool whole = false)
    {
        // A second show in the same test keeps the open workspace and replaces just the pane.
        if (!workspace) {
            open();
        }
        pane = cx->new_entity<Pane>([&](vorn::Context<Pane>&) { return Pane{*workspace, std::move(draw), whole}; });
        cx->platform().set_active_window(*window_handle);
        in_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(*pane)); });
        // Draws at once, so targets can be looked up right after show.
        frame();
    }

    void frame()
    {
        // Marks the pane as changed, so it is rendered again even if nothing in the workspace
        // asked for it.
        cx->update_entity(*pane, [](Pane&, vorn::Context<Pane>& c) { c.notify(); });
        in_window([](vorn::Window& window, vorn::App& app) {
            // Callbacks left for the next frame run before the drawing, so what they change is
            // already in this frame.
            window.run_next_frame_callbacks(app);
            window.draw_and_present(app);
        });
    }

    void move_to(vorn::Point<vorn::Pixels> at)
    {
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        frame();
    }
    void click(vorn::Point<vorn::Pixels> at, vorn::MouseButton button = vorn::MouseButton::left())
    {
        // The move comes first so that the pointer is over the element before the press. Press and
        // release follow at the same point with no frame in between; the result is drawn once, at
        // the end.
        platform->simulate_input(vorn::MouseMoveEvent{at, std::nullopt, {}});
        platform->simulate_input(vorn::MouseDownEvent{button, at, {}, 1, false});
        platform->simulate_input(vorn::MouseUpEvent{button, at, {}, 1});
        frame();
    }

    void go(navigation::Place place)
    {
        update([&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) { w.navigate(std::move(place), window, c); });
        frame();
    }
    // Goes to the page and waits until its editor is open.
    void navigate_to_page(std::string project, std::string page)
    {
        // Both strings are copied into the place, because `page` is still needed in the wait
        // below.
        go(navigation::Place::Page{project, page});
        ASSERT_TRUE(run_until([&] {
            auto view = read([](Workspace const& w, vorn::App&) { return w.open_view(); });
            return view && cx->read_entity(*view, [&](writing_view::WritingView const& v, vorn::App&) {
                       // A view can be open with its draft not yet loaded, or still be the one for
                       // the page before; both conditions are needed to know that the requested
                       // page is ready.
                       return v.draft() != nullptr && v.page().id == page;
                   });
        }));
        frame();
    }

    // The companion target `id` (of `of`, when given) on screen, by the middle of its bounds.
    std::optional<vorn::Point<vorn::Pixels>> target(std::string_view id, std::optional<std::string_view> of = std::nullopt)
    {
        return in_window([&](vorn::Window& window, vorn::App& app) -> std::optional<vorn::Point<vorn::Pixels>> {
            for (auto const& drawn : ui::vael_target::VaelTargets::on_screen(window, app)) {
                // Without `of` the first target with the name wins. With it, a target that names
                // no object is passed over: "library.recent" alone gives some project's row, while
                // adding "project-long-winter" gives that one.
                if (drawn.id == id && (!of || (drawn.of && drawn.of->view() == *of))) {
                    return drawn.bounds.center();
                }
            }
            return std::nullopt;
        });
    }
    bool targeted(std::string_view id) { return target(id).has_value(); }

    // The owner of the workspace's open popup.
    std::optional<menus::MenuOwner> open_owner()
    {
        return read([](Workspace const& w, vorn::App&) {
            // Copies the owner out, since the pointer belongs to the workspace and may not last
            // beyond this read.
            return w.menu_owner() ? std::optional(*w.menu_owner()) : std::nullopt;
        });
    }

    // The open popup as the context menu it is; none for another popup or none open.
    std::optional<vorn::Entity<ui::context_menu::ContextMenu>> open_menu()
    {
        return read([](Workspace const& w, vorn::App&) -> std::optional<vorn::Entity<ui::context_menu::ContextMenu>> {
            auto const& open = w.menu_slot().open;
            // The popup's view is type-erased, so its type is compared before the handle is
            // converted; a popup of another kind yields none.
            if (!open || open->view.entity().entity_type() != vorn::TypeId::of<ui::context_menu::ContextMenu>()) {
                return std::nullopt;
            }
            return vorn::Entity<ui::context_menu::ContextMenu>(open->view.entity());
        });
    }
    // The open menu's rows.
    std::vector<ui::context_menu::Item> menu_items()
    {
        std::vector<ui::context_menu::Item> items;
        if (auto menu = open_menu()) {
            for (auto const& entry : cx->read_entity(*menu, [](auto const& m, vorn::App&) { return m.entries(); })) {
                // Entries of another kind are skipped, so an index into the result need not match
                // the entry's index in the menu.
                if (auto const* item = std::get_if<ui::context_menu::Item>(&entry)) {
                    items.push_back(*item);
                }
            }
        }
        return items;
    }
    std::vector<std::string> menu_labels()
    {
        std::vector<std::string> labels;
        for (auto const& item : menu_items()) {
            // Each label is copied, as the items it is read from last no longer than the loop.
            labels.emplace_back(item.label.view());
        }
        return labels;
    }

    // Empty until show has run; frame, and with it each input helper, dereferences it without
    // checking.
    std::optional<vorn::Entity<Pane>> pane;
};

}  // namespace workspace::testing
