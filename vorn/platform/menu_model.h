#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/input/keystroke.h"
#include "vorn/platform/app_menu.h"

namespace vorn {

class Keymap;

// One key binding of an action, as the keymap lists it (already filtered to bindings that are not
// removed later): its keystrokes and whether its context holds in the default context of a
// workspace with an editor pane.
struct MenuBinding {
    std::vector<Keystroke> keystrokes;
    bool has_context = false;
    bool context_holds_by_default = false;
};

// The bindings of an action in keymap order; the keymap answers it.
using MenuBindingLookup = std::function<std::vector<MenuBinding>(Action const&)>;

// The keymap's bindings of `action` that no later binding removes, each judged against the default
// context of a workspace with an editor pane.
std::vector<MenuBinding> menu_bindings(Keymap const& keymap, Action const& action);

// The binding a menu item shows: the first one without a context or whose context holds by
// default; else the first one at all; none without bindings.
std::optional<std::size_t> choose_menu_binding(std::span<MenuBinding const> bindings);

// The label of a single-keystroke binding, as Linux menus write it ("Ctrl+Shift+S", "F12",
// "Alt+Up"); none for a sequence of two or more keystrokes.
std::optional<std::string> binding_label(MenuBinding const& binding);

// A menu item as the platform keeps it: the title, the tag of its action, its state and the
// binding it shows.
struct MenuItemModel {
    enum class Kind : std::uint8_t { Separator, Submenu, SystemMenu, Action };
    Kind kind = Kind::Action;
    std::string title;
    std::optional<std::size_t> tag;  // index of the action in the platform's action list
    std::optional<StandardEdit> standard_edit;
    std::optional<std::string> binding;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItemModel> items;  // a submenu's items
};

struct MenuModel {
    std::string title;
    bool windows_menu = false;  // the menu that lists the open windows
    std::vector<MenuItemModel> items;
};

// The menu bar's model: menus built from the application's values, with every action kept behind
// a tag that stays valid for the life of the platform (the list only grows, so tags of earlier
// menus still name their actions after a rebuild). Choosing and validating go through the tags.
class MenuBar {
public:
    void set_binding_lookup(MenuBindingLookup lookup) { lookup_ = std::move(lookup); }

    std::vector<MenuModel> build(std::span<Menu const> menus);
    std::vector<MenuItemModel> build_items(std::span<MenuItem const> items);

    // The action behind a tag, cloned; none for a tag that names no action.
    std::unique_ptr<Action> action_for_tag(std::int64_t tag) const;
    std::size_t action_count() const { return actions_.size(); }

private:
    MenuItemModel build_item(MenuItem const& item);

    MenuBindingLookup lookup_;
    std::vector<std::unique_ptr<Action>> actions_;
};

}  // namespace vorn
