// The menu bar and the dock menu on a desktop that shows neither: their model is kept, and
// choosing or validating an item by its tag reaches the application's callbacks.

#include <cstdlib>

#include <gtest/gtest.h>

#include "vorn/input/action.h"
#include "vorn_linux/linux_platform.h"

namespace vorn_linux {
namespace {

struct NewDraft : vorn::TypedAction<NewDraft> {};
struct OpenRecent : vorn::TypedAction<OpenRecent> {};

TEST(LinuxPlatformMenus, DockItemsFollowTheMenuBarsTagsAndReachTheSameCallbacks)
{
    setenv("DISPLAY", ":31996", 1);  // no X server: menus need none
    LinuxPlatform platform;
    EXPECT_FALSE(platform.get_menus().has_value());

    std::vector<vorn::MenuItem> file;
    file.push_back(vorn::MenuItem::action("New Draft", NewDraft{}));
    std::vector<vorn::Menu> menus;
    menus.push_back(vorn::Menu("File").items(std::move(file)));
    platform.set_menus(std::move(menus));
    std::vector<vorn::MenuItem> dock;
    dock.push_back(vorn::MenuItem::action("Open Recent", OpenRecent{}));
    platform.set_dock_menu(std::move(dock));

    ASSERT_EQ(platform.dock_menu_model().size(), 1u);
    EXPECT_EQ(platform.dock_menu_model()[0].tag, 1u);
    ASSERT_TRUE(platform.get_menus());
    EXPECT_EQ(platform.get_menus()->size(), 1u);

    // Until a validation callback is registered every item is disabled; a tag naming no action
    // dispatches nothing.
    EXPECT_FALSE(platform.validate_menu_item(1));
    std::vector<vorn::TypeId> chosen;
    platform.on_app_menu_action([&](vorn::Action const& action) { chosen.push_back(action.type_id()); });
    platform.on_validate_app_menu_command([](vorn::Action const& action) {
        return action.type_id() == vorn::TypeId::of<OpenRecent>();
    });
    platform.perform_menu_item(1);
    platform.perform_menu_item(0);
    platform.perform_menu_item(7);
    EXPECT_EQ(chosen, (std::vector<vorn::TypeId>{vorn::TypeId::of<OpenRecent>(), vorn::TypeId::of<NewDraft>()}));
    EXPECT_TRUE(platform.validate_menu_item(1));
    EXPECT_FALSE(platform.validate_menu_item(0));
    EXPECT_FALSE(platform.validate_menu_item(7));
}

}  // namespace
}  // namespace vorn_linux
