#include "orlith/main_window/main_window.h"
#include "orlith/menus/menus.h"
#include "ui/context_menu.h"
#include "ui/popup_opening.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/menu_model.h"
#include "vorn/window_input/window_input.h"

// The application menus in the window: the menu button opens one popup with a submenu per menu,
// each item showing the shortcut the keymap gives its action now.
namespace orlith::main_window {

namespace {

using ui::context_menu::ContextMenu;

std::optional<util::SharedString> shortcut(vorn::Action const& action, vorn::App& app)
{
    auto keymap = app.keymap()->borrow();
    std::vector<vorn::MenuBinding> const bindings = vorn::menu_bindings(*keymap, action);
    auto const chosen = vorn::choose_menu_binding(bindings);
    if (!chosen) {
        return std::nullopt;
    }
    auto label = vorn::binding_label(bindings[*chosen]);
    return label ? std::optional(util::SharedString(std::move(*label))) : std::nullopt;
}

ContextMenu fill(ContextMenu menu, std::vector<vorn::MenuItem> const& items, vorn::App& app)
{
    bool after_separator = false;
    for (auto const& item : items) {
        bool const separator = std::holds_alternative<vorn::MenuSeparator>(item.kind);
        // The system's Services submenu has no counterpart here: it is left out, and with it the
        // second of the two separators around it.
        if (std::holds_alternative<vorn::OsMenu>(item.kind) || (separator && after_separator)) {
            continue;
        }
        after_separator = separator;
        if (separator) {
            menu = std::move(menu).separator();
        } else if (auto const* action = std::get_if<vorn::MenuActionItem>(&item.kind)) {
            std::shared_ptr<vorn::Action const> boxed = action->action->boxed_clone();
            auto binding = shortcut(*boxed, app);
            menu = std::move(menu).boxed_item(action->name, std::move(boxed));
            if (binding) {
                menu = std::move(menu).shortcut(std::move(*binding));
            }
        }
    }
    return menu;
}

}  // namespace

void MainWindow::open_application_menu(vorn::Bounds<vorn::Pixels> trigger, vorn::Window& window, vorn::Context<MainWindow>& cx)
{
    menu_opener_.reset();
    auto* input = window.input();
    if (input != nullptr) {
        menu_opener_ = input->focused(cx);
    }
    // Unless the focus is inside the workspace (its page, a field), the menu acts for the workspace
    // itself: its commands (Settings… among them) are handled at its root, which neither the
    // window's own element nor its title bar reaches.
    if (auto const* open = std::get_if<screen::WorkspaceOpen>(&screen_)) {
        vorn::FocusHandle const workspace = open->workspace.read(cx).focus_handle();
        if (input == nullptr || !input->contains_focused(workspace.id(), cx)) {
            menu_opener_ = workspace;
        }
    }
    auto menus = std::make_shared<std::vector<vorn::Menu>>(menus::application_menus(cx));
    open_menu(MenuOwner::Application, ui::menu_slot::Placement::below(trigger),
              [menus](ContextMenu menu, vorn::Window&, vorn::App&) {
                  // Read with its role: "Application menu".
                  menu = std::move(menu).label(util::SharedString::from_static("Application"));
                  for (vorn::Menu const& each : *menus) {
                      menu = std::move(menu).submenu(each.name(), [menus, name = each.name()](ContextMenu sub, vorn::Window&, vorn::App& app) {
                          sub = std::move(sub).label(util::SharedString(name));
                          for (vorn::Menu const& found : *menus) {
                              if (found.name() == name) {
                                  return fill(std::move(sub), found.items(), app);
                              }
                          }
                          return sub;
                      });
                  }
                  return menu;
              },
              window, cx);
}

}  // namespace orlith::main_window
