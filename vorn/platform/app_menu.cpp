// The application menus' owned copies of their items.

#include "vorn/platform/app_menu.h"

namespace vorn {

// Turns the menus an application builds into copies the platform can keep. Conversion consumes the
// source: a menu walks its items, each item converts by kind, and a submenu leads back into the
// menu conversion. The owned items can then be copied deeply, again recursing through submenus.
OsMenu OsMenu::owned() const { return OsMenu{util::SharedString(name.view()), kind}; }

Menu Menu::items(std::vector<MenuItem> items) &&
{
    items_ = std::move(items);
    return std::move(*this);
}

OwnedMenu Menu::owned() &&
{
    OwnedMenu menu{util::SharedString(name_.view()), {}, disabled_};
    menu.items.reserve(items_.size());
    for (auto& item : items_) {
        // Order is kept, and each item gives up its action here.
        menu.items.push_back(std::move(item).owned());
    }
    return menu;
}

OwnedMenuItem MenuItem::owned() &&
{
    return std::visit(
        [](auto&& item) -> OwnedMenuItem {
            using K = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<K, MenuSeparator>) {
                return OwnedMenuItem(MenuSeparator{});
            } else if constexpr (std::is_same_v<K, Menu>) {
                // Submenus sit behind a pointer because an owned item cannot contain an owned menu
                // by value, the two types being mutually recursive.
                return OwnedMenuItem(std::make_unique<OwnedMenu>(std::move(item).owned()));
            } else if constexpr (std::is_same_v<K, OsMenu>) {
                return OwnedMenuItem(item.owned());
            } else {
                // The action object is moved, not cloned; the name is copied into a string of its
                // own.
                return OwnedMenuItem(OwnedMenuActionItem{std::string(item.name.view()), std::move(item.action),
                                                         item.standard_edit, item.checked, item.disabled});
            }
        },
        std::move(kind));
}

OwnedMenuItem::OwnedMenuItem(OwnedMenuItem const& other)
    : kind(std::visit(
          [](auto const& item) -> decltype(kind) {
              using K = std::decay_t<decltype(item)>;
              if constexpr (std::is_same_v<K, std::unique_ptr<OwnedMenu>>) {
                  // Copying the menu copies its item vector, which calls this constructor for each
                  // nested item. The pointer must not be null, as it is after a move.
                  return std::make_unique<OwnedMenu>(*item);
              } else if constexpr (std::is_same_v<K, OwnedMenuActionItem>) {
                  // An item without an action copies as one without.
                  return OwnedMenuActionItem{item.name, item.action ? item.action->boxed_clone() : nullptr,
                                             item.standard_edit, item.checked, item.disabled};
              } else {
                  return item;
              }
          },
          other.kind))
{
}

OwnedMenuItem& OwnedMenuItem::operator=(OwnedMenuItem const& other)
{
    // The copy is completed first and then moved in, so a clone that throws leaves this item
    // unchanged.
    if (this != &other) {
        *this = OwnedMenuItem(other);
    }
    return *this;
}

// Defaulted here, where `OwnedMenu` is complete; the unique pointer needs that to delete it.
OwnedMenuItem::~OwnedMenuItem() = default;

}  // namespace vorn
