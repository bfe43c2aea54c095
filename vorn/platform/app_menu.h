#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "util/shared_string.h"
#include "vorn/input/action.h"

namespace vorn {

// The standard edit commands a native menu item can be wired to instead of the framework's menu
// handler.
enum class StandardEdit : std::uint8_t { Cut, Copy, Paste, SelectAll, Undo, Redo };

enum class OsMenuKind : std::uint8_t { Services };

// A menu whose content the operating system supplies.
struct OsMenu {
    util::SharedString name;
    OsMenuKind kind = OsMenuKind::Services;

    OsMenu owned() const;
    friend bool operator==(OsMenu const&, OsMenu const&) = default;
};

struct MenuItem;

// A menu of the menu bar, built by the application and handed to the platform. Items name
// actions, never callbacks: a chosen item's action is dispatched like any other.
class Menu {
public:
    // Defined below MenuItem: building the item list needs the item type complete.
    explicit Menu(util::SharedString name, bool disabled = false);

    // Builder step: replaces the items (the previous ones are released).
    Menu items(std::vector<MenuItem> items) &&;

    util::SharedString const& name() const& { return name_; }
    std::vector<MenuItem> const& items() const& { return items_; }
    bool disabled() const& { return disabled_; }

    struct OwnedMenu owned() &&;

private:
    util::SharedString name_;
    std::vector<MenuItem> items_;
    bool disabled_ = false;
};

struct MenuSeparator {};

struct MenuActionItem {
    util::SharedString name;
    std::unique_ptr<Action> action;
    std::optional<StandardEdit> standard_edit;
    bool checked = false;
    bool disabled = false;
};

struct MenuItem {
    std::variant<MenuSeparator, Menu, OsMenu, MenuActionItem> kind;

    static MenuItem separator() { return MenuItem{MenuSeparator{}}; }
    static MenuItem submenu(Menu menu) { return MenuItem{std::move(menu)}; }
    static MenuItem os_submenu(util::SharedString name, OsMenuKind kind)
    {
        return MenuItem{OsMenu{std::move(name), kind}};
    }
    template <typename A>
    static MenuItem action(util::SharedString name, A action, std::optional<StandardEdit> standard_edit = std::nullopt)
    {
        return MenuItem{MenuActionItem{std::move(name), std::make_unique<A>(std::move(action)), standard_edit}};
    }

    struct OwnedMenuItem owned() &&;
};

inline Menu::Menu(util::SharedString name, bool disabled) : name_(std::move(name)), disabled_(disabled) {}

struct OwnedMenuActionItem {
    std::string name;
    std::unique_ptr<Action> action;
    std::optional<StandardEdit> standard_edit;
    bool checked = false;
    bool disabled = false;
};

struct OwnedMenu;

// The owned form of a menu item that the platform keeps. Copies are deep: actions are copied with
// their own boxed copy, submenus item by item.
struct OwnedMenuItem {
    OwnedMenuItem() = default;
    template <typename K>
    explicit OwnedMenuItem(K kind_) : kind(std::move(kind_))
    {
    }
    OwnedMenuItem(OwnedMenuItem const& other);
    OwnedMenuItem(OwnedMenuItem&&) noexcept = default;
    OwnedMenuItem& operator=(OwnedMenuItem const& other);
    OwnedMenuItem& operator=(OwnedMenuItem&&) noexcept = default;
    ~OwnedMenuItem();

    std::variant<MenuSeparator, std::unique_ptr<OwnedMenu>, OsMenu, OwnedMenuActionItem> kind;
};

struct OwnedMenu {
    util::SharedString name;
    std::vector<OwnedMenuItem> items;
    bool disabled = false;
};

}  // namespace vorn
