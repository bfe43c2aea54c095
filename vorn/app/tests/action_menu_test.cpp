// Action dispatch with and without a window, and menus.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace vorn {
namespace {

struct Save : TypedAction<Save> {
    int copies = 1;
};
struct Quit : TypedAction<Quit> {};

class ActionWindow final : public WindowBase {
public:
    using WindowBase::WindowBase;
    void dispatch_action(std::unique_ptr<Action> action, App&) override { received.push_back(std::string(action->name())); }
    bool is_action_available(Action const& action, App&) override { return action.type_id() == TypeId::of<Quit>(); }
    void clear_pending_keystrokes(App&) override { ++cleared; }

    std::vector<std::string> received;
    int cleared = 0;
};

// Covers the order of global listeners, the effect of stopping, and listeners added during a walk.
TEST(ActionTest, WithoutAnActiveWindowGlobalListenersRunNewestFirst)
{
    TestAppContext cx;
    std::vector<std::string> log;
    bool stop = false;
    cx.update([&](App& app) {
        app.on_action<Save>([&](Save const& save, App&) { log.push_back(fmt::format("older {}", save.copies)); });
        app.on_action<Save>([&](Save const&, App& app) {
            log.push_back("newer");
            if (stop) {
                app.stop_propagation();
            }
            // Registered during the walk: not called now, kept for later.
            app.on_action<Save>([&](Save const&, App&) { log.push_back("late"); });
        });
    });
    // Two copies instead of the default one, so the log shows that the listener got this very
    // action and not a fresh Save.
    Save save;
    save.copies = 2;
    cx.update([&](App& app) { app.dispatch_action(save); });
    // Without a stop the walk goes on from the newer listener to the older one. The "late"
    // listener added in between is absent.
    EXPECT_EQ(log, (std::vector<std::string>{"newer", "older 2"}));

    log.clear();
    stop = true;
    cx.update([&](App& app) { app.dispatch_action(save); });
    // The listener kept from the first walk is now the newest and runs first. Then "newer" runs
    // and stops the walk before "older"; the further listener it adds is again not called in this
    // walk.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "newer"}));
}

TEST(ActionTest, WithAnActiveWindowTheWindowDispatches)
{
    TestAppContext cx;
    std::vector<std::string> global;
    AnyWindowHandle handle = cx.update([&](App& app) {
        app.on_action<Save>([&](Save const&, App&) { global.push_back("global"); });
        return app.add_window(TypeId::of<ActionWindow>(),
                              [](AnyWindowHandle h, App&) { return std::make_unique<ActionWindow>(h); });
    });
    // From here dispatch goes to this window instead of to the global listeners.
    cx.platform().set_active_window(handle);
    cx.update([&](App& app) { app.dispatch_action(Save{}); });
    EXPECT_TRUE(global.empty()) << "the application's own walk does not run";
    cx.update([&](App& app) {
        auto received = app.update_window_id<ActionWindow>(handle.window_id(), [](ActionWindow& w, App&) {
            return w.received;
        });
        EXPECT_EQ(received.value(), (std::vector<std::string>{std::string(Save{}.name())}));
        // No global listener exists for Quit, so the answer can come only from the window. For
        // Save it is the reverse: the window says no and the global listener says yes.
        EXPECT_TRUE(app.is_action_available(Quit{})) << "the window handles it";
        EXPECT_TRUE(app.is_action_available(Save{})) << "a global listener makes it available";
    });
    // The platform now names a window the application never created. Dispatch must not fall back
    // to the global listeners.
    cx.platform().set_active_window(AnyWindowHandle(WindowId{9, 9}, TypeId::of<ActionWindow>()));
    cx.update([&](App& app) {
        app.dispatch_action(Save{});
        EXPECT_TRUE(global.empty()) << "a vanished active window gets nothing, nor do global listeners";
    });
}

// Drives the menu callbacks through the test platform: choosing an item, asking whether it is
// enabled, and opening a menu.
TEST(MenuTest, MenuCallbacksDispatchValidateAndClearPendingInput)
{
    TestAppContext cx;
    int saves = 0;
    AnyWindowHandle handle = cx.update([&](App& app) {
        app.on_action<Save>([&](Save const&, App&) { ++saves; });
        return app.add_window(TypeId::of<ActionWindow>(),
                              [](AnyWindowHandle h, App&) { return std::make_unique<ActionWindow>(h); });
    });
    // No window has been made active, so the action reaches the global listener.
    cx.platform().simulate_menu_action(Save{});
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(cx.platform().simulate_menu_validation(Save{}));
    // The window would accept Quit, but it is not the active one, and no global listener handles
    // Quit.
    EXPECT_FALSE(cx.platform().simulate_menu_validation(Quit{}));
    // Opening a menu clears pending keystrokes in the window even though it is not active.
    cx.platform().simulate_menu_will_open();
    cx.update([&](App& app) {
        EXPECT_EQ(app.update_window_id<ActionWindow>(handle.window_id(), [](ActionWindow& w, App&) { return w.cleared; })
                      .value(),
                  1);
    });
    // The platform outlives the application here, so its menu callbacks must cope with an
    // application that is gone.
    cx.release_app();
    EXPECT_FALSE(cx.platform().simulate_menu_validation(Save{})) << "after the app is gone, nothing is enabled";
    cx.platform().simulate_menu_action(Save{});
    EXPECT_EQ(saves, 1);
}

// Builds a menu with a nested submenu, turns it into its owned form, and copies an item to see
// that nothing is shared.
TEST(MenuTest, OwnedMenusAreDeepCopies)
{
    std::vector<MenuItem> file_items;
    file_items.push_back(MenuItem::action("Save", Save{}, StandardEdit::Copy));
    file_items.push_back(MenuItem::separator());
    file_items.push_back(MenuItem::os_submenu("Services", OsMenuKind::Services));
    std::vector<MenuItem> recent;
    recent.push_back(MenuItem::action("Quit", Quit{}));
    file_items.push_back(MenuItem::submenu(Menu(util::SharedString(std::string("Open Recent"))).items(std::move(recent))));

    std::vector<MenuItem> replaced;
    replaced.push_back(MenuItem::separator());
    // The first list holds one separator. Had the second call appended, the count would be five
    // and not four.
    Menu menu = Menu("File").items(std::move(replaced)).items(std::move(file_items));
    EXPECT_EQ(menu.items().size(), 4u) << "items() replaces what was there";

    OwnedMenu owned = std::move(menu).owned();
    // Item 3 is the "Open Recent" submenu. Its kind holds a unique_ptr, so copying the item has to
    // build a second nested menu.
    OwnedMenuItem copy = owned.items[3];
    auto& nested = std::get<std::unique_ptr<OwnedMenu>>(copy.kind);
    auto& original = std::get<std::unique_ptr<OwnedMenu>>(owned.items[3].kind);
    EXPECT_NE(nested.get(), original.get());
    EXPECT_EQ(nested->name.view(), "Open Recent");
    auto& copied_action = std::get<OwnedMenuActionItem>(nested->items[0].kind);
    auto& original_action = std::get<OwnedMenuActionItem>(original->items[0].kind);
    // The action inside the copied submenu is a separate object of the same type, so the copy goes
    // all the way down.
    EXPECT_NE(copied_action.action.get(), original_action.action.get());
    EXPECT_EQ(copied_action.action->type_id(), TypeId::of<Quit>());
    auto const& save = std::get<OwnedMenuActionItem>(owned.items[0].kind);
    EXPECT_EQ(save.name, "Save");
    EXPECT_EQ(save.standard_edit, StandardEdit::Copy);
}

}  // namespace
}  // namespace vorn
