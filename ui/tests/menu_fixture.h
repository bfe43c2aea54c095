/*
 * Drives a context menu inside a real test window and records what comes out of it. The render
 * closure and the constructor share the log, the opener's focus handle and the menu through shared
 * pointers, so each sees what the other stores. The first frame, drawn while the window is being
 * built, creates the opener's handle; only then can the constructor make the menu from it,
 * subscribe to its events and focus it. Later frames find the menu set and draw it beside the
 * opener.
 */
#pragma once

// A window holding an opener (a focusable box that handles `Pick`) and, when one is shown, a menu
// inside a holder that handles `Unhandled`: what a host view is to its menu. The menu's events and
// the actions that reach either element are logged in order.

#include <memory>
#include <string>
#include <vector>

#include "ui/context_menu.h"
#include "ui/init.h"
#include "ui/pressed_outside.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"
#include "vorn/app/dismiss_event.h"

namespace ui::testing {

// Handled by the opener, which is the menu's sibling and not its parent, so its log line shows
// that the action was sent to the opener.
struct Pick : vorn::TypedAction<Pick> {
    static constexpr std::string_view action_name = "menu_test::Pick";
};
// Neither the opener nor the holder handles this one, so it leaves no line in the log.
struct Other : vorn::TypedAction<Other> {
    static constexpr std::string_view action_name = "menu_test::Other";
};
struct Unhandled : vorn::TypedAction<Unhandled> {
    static constexpr std::string_view action_name = "menu_test::Unhandled";
};

using Log = std::shared_ptr<std::vector<std::string>>;

struct MenuFixture {
    // The three shared pointers must stay above the window's fixture: members are initialised in
    // the order they are declared, and the render closure copies these while the fixture is being
    // built.
    Log log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::optional<vorn::FocusHandle>> opener = std::make_shared<std::optional<vorn::FocusHandle>>();
    std::shared_ptr<std::optional<vorn::Entity<context_menu::ContextMenu>>> menu =
        std::make_shared<std::optional<vorn::Entity<context_menu::ContextMenu>>>();
    KitFixture f;
    // Declared after the fixture, so the subscriptions are dropped before the window and the app
    // are torn down.
    std::vector<vorn::Subscription> subscriptions;

    explicit MenuFixture(context_menu::BuildFn build)
        : f([log = log, opener = opener, menu = menu](vorn::Window& window, vorn::App& app) {
              vael_target::VaelTargets::next_frame(window, app);
              if (!*opener) {
                  *opener = app.focus_handle();
              }
              // The opener is 100 px wide and the gap 20 px, so the holder begins at x = 120 and
              // does not cover the opener.
              vorn::Div root = page().flex().flex_row().items_start().gap(vorn::px(20)).child(
                  vorn::div()
                      .id("opener")
                      .w(vorn::px(100))
                      .h(vorn::px(30))
                      .track_focus(**opener)
                      .on_action<Pick>([log](Pick const&, vorn::Window&, vorn::App&) { log->push_back("pick at opener"); }));
              // Empty in the first frame, which is drawn before the constructor makes the menu.
              if (*menu) {
                  root = std::move(root).child(vorn::div()
                                                   .id("holder")
                                                   .on_action<Unhandled>([log](Unhandled const&, vorn::Window&, vorn::App&) {
                                                       log->push_back("unhandled at holder");
                                                   })
                                                   .child(vorn::AnyView(**menu)));
              }
              return vorn::into_any_element(std::move(root));
          })
    {
        f.cx.update([&](vorn::App& app) { init(app); });
        f.with_window([&](vorn::Window& window, vorn::App& app) {
            *menu = context_menu::ContextMenu::make(**opener, window, app, build);
            subscriptions.push_back(app.subscribe<vorn::DismissEvent>(**menu, [log = log](vorn::Entity<context_menu::ContextMenu>, vorn::DismissEvent const&,
                                                                      vorn::App&) { log->push_back("dismissed"); }));
            subscriptions.push_back(app.subscribe<menu_slot::PressedOutside>(**menu, [log = log](vorn::Entity<context_menu::ContextMenu>,
                                                                      menu_slot::PressedOutside const&,
                                                                      vorn::App&) { log->push_back("pressed outside"); }));
            window.input()->focus(app.read_entity(**menu).focus_handle(), app);
        });
        f.draw();
        f.draw();
    }

    // The lambda's return type is spelled out because plain auto would return a copy of the menu.
    // The reference is for reading at once, not for keeping past the menu's life.
    context_menu::ContextMenu const& top() { return f.cx.update([&](vorn::App& app) -> auto const& { return app.read_entity(**menu); }); }
    // The open submenu of the top menu.
    vorn::Entity<context_menu::ContextMenu> submenu() { return top().open_submenu_entry()->menu; }
    context_menu::ContextMenu const& read(vorn::Entity<context_menu::ContextMenu> const& m)
    {
        return f.cx.update([&](vorn::App& app) -> auto const& { return app.read_entity(m); });
    }
    // False also when nothing has the focus, since an empty optional equals no id.
    bool focused_on(vorn::Entity<context_menu::ContextMenu> const& m) { return f.focused() == read(m).focus_handle().id(); }
    // Where a marked row was drawn in the frame on screen.
    vorn::Point<vorn::Pixels> target(std::string_view id)
    {
        auto bounds = f.with_window([&](vorn::Window& window, vorn::App& app) {
            return vael_target::VaelTargets::all_on_screen(id, window, app);
        });
        // A fatal assertion cannot be used in a function that returns a value, so a missing row
        // fails the test here and the code goes on with empty bounds, giving the point (0, 0).
        // When several boxes carry the id, the last is used, and the point is its centre.
        EXPECT_FALSE(bounds.empty()) << id;
        vorn::Bounds<vorn::Pixels> const b = bounds.empty() ? vorn::Bounds<vorn::Pixels>{} : bounds.back();
        return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
    }
};

}  // namespace ui::testing
