// Building the menu bar from the menus and the keymap's bindings.

#include "vorn/platform/menu_model.h"

#include "vorn/input/key_context.h"
#include "vorn/input/keymap.h"

namespace vorn {

std::optional<std::size_t> choose_menu_binding(std::span<MenuBinding const> bindings)
{
    if (bindings.empty()) {
        return std::nullopt;
    }
    // Keymap order decides between equals: for a binding whose context fails, then one whose
    // context holds, then one without a context, the answer is 1.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (!bindings[i].has_context || bindings[i].context_holds_by_default) {
            return i;
        }
    }
    return 0;
}

std::optional<std::string> binding_label(MenuBinding const& binding)
{
    // A binding with no keystrokes gets no label either, so front() below always has an element.
    if (binding.keystrokes.size() != 1) {
        return std::nullopt;
    }
    return binding.keystrokes.front().display_text();
}

std::vector<MenuBinding> menu_bindings(Keymap const& keymap, Action const& action)
{
    // The context a menu's shortcuts are shown for: the defaults with a workspace, a pane and an
    // editor, where most commands live.
    static KeyContext const default_context = [] {
        // Built once, on the first call, and shared by all later ones.
        KeyContext context = KeyContext::new_with_defaults();
        context.add(util::SharedString("Workspace"));
        context.add(util::SharedString("Pane"));
        context.add(util::SharedString("Editor"));
        return context;
    }();
    std::vector<MenuBinding> bindings;
    for (KeyBinding const* binding : keymap.bindings_for_action(action)) {
        MenuBinding shown;
        for (auto const& k : binding->keystrokes()) {
            shown.keystrokes.push_back(k.keystroke);
        }
        // Without a predicate both flags stay false, and choose_menu_binding accepts the binding
        // through has_context alone.
        if (auto const& predicate = binding->predicate()) {
            shown.has_context = true;
            shown.context_holds_by_default = predicate->eval(std::span(&default_context, 1));
        }
        bindings.push_back(std::move(shown));
    }
    return bindings;
}

std::vector<MenuModel> MenuBar::build(std::span<Menu const> menus)
{
    std::vector<MenuModel> built;
    built.reserve(menus.size());
    for (auto const& menu : menus) {
        // Top-level menus' own disabled flags are not applied: their items carry their state.
        built.push_back(MenuModel{std::string(menu.name().view()), menu.name().view() == "Window",
                                  build_items(menu.items())});
    }
    return built;
}

std::vector<MenuItemModel> MenuBar::build_items(std::span<MenuItem const> items)
{
    std::vector<MenuItemModel> built;
    built.reserve(items.size());
    for (auto const& item : items) {
        built.push_back(build_item(item));
    }
    return built;
}

// Submenus recurse through build_items, so actions are tagged depth first, in the order the items
// appear. Shortcuts are looked up during the build; a later change of the lookup or its bindings
// shows only after another build.
MenuItemModel MenuBar::build_item(MenuItem const& item)
{
    MenuItemModel model;
    if (std::holds_alternative<MenuSeparator>(item.kind)) {
        model.kind = MenuItemModel::Kind::Separator;
    } else if (auto const* submenu = std::get_if<Menu>(&item.kind)) {
        model.kind = MenuItemModel::Kind::Submenu;
        model.title = std::string(submenu->name().view());
        model.enabled = !submenu->disabled();
        model.items = build_items(submenu->items());
    } else if (auto const* os_menu = std::get_if<OsMenu>(&item.kind)) {
        // A system menu gets only its title: it has no tag and no items, and stays enabled.
        model.kind = MenuItemModel::Kind::SystemMenu;
        model.title = std::string(os_menu->name.view());
    } else {
        auto const& action_item = std::get<MenuActionItem>(item.kind);
        model.kind = MenuItemModel::Kind::Action;
        model.title = std::string(action_item.name.view());
        model.standard_edit = action_item.standard_edit;
        model.checked = action_item.checked;
        model.enabled = !action_item.disabled;
        if (lookup_ && action_item.action) {
            auto bindings = lookup_(*action_item.action);
            if (auto chosen = choose_menu_binding(bindings)) {
                // Only the chosen binding is labelled: when it is a sequence of keystrokes the
                // item shows no shortcut, even if a later binding has a single one.
                model.binding = binding_label(bindings[*chosen]);
            }
        }
        // The tag is the index the next push_back fills, so it must be read first: with three
        // actions stored, this item gets tag 3. An item without an action still stores a null,
        // which keeps its tag from naming the next item's action.
        model.tag = actions_.size();
        actions_.push_back(action_item.action ? action_item.action->boxed_clone() : nullptr);
    }
    return model;
}

std::unique_ptr<Action> MenuBar::action_for_tag(std::int64_t tag) const
{
    // Covers negative tags, tags past the end of the list and the null slots of items built
    // without an action.
    if (tag < 0 || std::size_t(tag) >= actions_.size() || !actions_[std::size_t(tag)]) {
        return nullptr;
    }
    // The caller owns the clone; the list keeps its own action, so the same tag can be chosen
    // again.
    return actions_[std::size_t(tag)]->boxed_clone();
}

}  // namespace vorn
