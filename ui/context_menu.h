#pragma once

// The popup menu of the whole application: an entity holding a list of entries, built by chaining
// builders on a fresh value and shown by a host in its menu slot. While it has focus it takes the
// six menu actions from the keyboard; a click on a row chooses it. Choosing an ordinary item closes
// the menu, gives focus back to the element that opened it and dispatches the item's action there,
// so that a menu item behaves exactly like that element's keyboard command.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/anchors.h"
#include "ui/icon/icon_name.h"
#include "ui/menu_row.h"
#include "ui/vael_target.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/input/action.h"

namespace ui::context_menu {

struct SelectNextItem : vorn::TypedAction<SelectNextItem> {
    static constexpr std::string_view action_name = "context_menu::SelectNextItem";
};
struct SelectPreviousItem : vorn::TypedAction<SelectPreviousItem> {
    static constexpr std::string_view action_name = "context_menu::SelectPreviousItem";
};
struct ChooseItem : vorn::TypedAction<ChooseItem> {
    static constexpr std::string_view action_name = "context_menu::ChooseItem";
};
struct DismissMenu : vorn::TypedAction<DismissMenu> {
    static constexpr std::string_view action_name = "context_menu::DismissMenu";
};
struct OpenSubmenu : vorn::TypedAction<OpenSubmenu> {
    static constexpr std::string_view action_name = "context_menu::OpenSubmenu";
};
struct CloseSubmenu : vorn::TypedAction<CloseSubmenu> {
    static constexpr std::string_view action_name = "context_menu::CloseSubmenu";
};

class ContextMenu;

// Fills a fresh menu: the entries of a menu opened by a host, or of a submenu when it opens.
using BuildFn = std::function<ContextMenu(ContextMenu, vorn::Window&, vorn::App&)>;
using Wrap = std::function<vorn::AnyElement(vorn::AnyElement)>;

struct Item {
    // None: the item is disabled, drawn so, never selected, and choosing it does nothing.
    std::shared_ptr<vorn::Action const> action;
    // Applied to the finished row (to make it a companion target).
    std::optional<Wrap> mark;
    std::optional<util::SharedString> description;
    std::optional<util::SharedString> accessible_label;
    // The key binding that runs the same command, shown at the row's end.
    std::optional<util::SharedString> shortcut;
    util::SharedString label;
    std::optional<icon::IconName> icon;
    menu_row::TrailingIcon trailing_icon;
    menu_row::Tone tone = menu_row::Tone::Primary;
    bool checked = false;
    // Indented as a child of a disclosure group instead of showing an icon slot.
    bool nested = false;
    // One option of the one-of group made of all radio items of the menu.
    bool radio = false;
    // Shows a check mark when checked, as a radio option does, but closes the menu when chosen.
    bool check_mark = false;
};

// Governs the `children` entries right after it: collapsed, it hides them.
struct Disclosure {
    std::size_t children = 0;
    util::SharedString label;
    std::optional<icon::IconName> icon;
    bool expanded = false;
};

struct Submenu {
    util::SharedString label;
    // Shown at the row's end: the option last chosen in the submenu.
    std::optional<util::SharedString> value;
    std::shared_ptr<BuildFn const> build;
};

struct ViewEntry {
    vorn::AnyView view;
};

struct Notes {
    std::vector<util::SharedString> lines;
    std::optional<icon::IconName> icon;
};

struct Metadata {
    util::SharedString text;
    std::optional<icon::IconName> icon;
};

struct Separator {};

using Entry = std::variant<Item, Disclosure, Submenu, ViewEntry, Notes, Metadata, Separator>;

// What a submenu tells its parent: without a label, close me; with one, this radio option was
// chosen (the parent shows it as the submenu row's value).
struct SubmenuEvent {
    std::optional<util::SharedString> chosen;
};

// The submenu open now; dropping it drops the subscriptions and the entity, which closes it.
struct ShownSubmenu {
    vorn::Entity<ContextMenu> menu;
    std::size_t index = 0;
    vorn::Subscription on_submenu;
    vorn::Subscription on_dismiss;
};

class ContextMenu {
public:
    // An empty menu acting for `opener`: focus returns there and chosen actions go there.
    ContextMenu(vorn::FocusHandle opener, vorn::App& app);
    // The menu entity `build` fills.
    static vorn::Entity<ContextMenu> make(vorn::FocusHandle opener, vorn::Window& window, vorn::App& app,
                                          BuildFn const& build);
    // The focus goes back to `handle` (the button that opened the menu) instead of the opener,
    // while the chosen actions still go to the opener.
    void return_focus_to(vorn::FocusHandle handle) { returns_to_ = std::move(handle); }

    // ---- builders ----
    template <typename A>
    ContextMenu item(util::SharedString label, A action) &&
    {
        return std::move(*this).push_item(std::move(label), std::make_shared<A>(std::move(action)), std::nullopt, false, false);
    }
    template <typename A>
    ContextMenu icon_item(util::SharedString label, icon::IconName icon, A action) &&
    {
        return std::move(*this).push_item(std::move(label), std::make_shared<A>(std::move(action)), icon, false, false);
    }
    // An on/off choice whose state the host owns.
    template <typename A>
    ContextMenu icon_option(util::SharedString label, icon::IconName icon, bool checked, A action) &&
    {
        return std::move(*this).push_item(std::move(label), std::make_shared<A>(std::move(action)), icon, checked, false);
    }
    // A radio option: choosing it checks it alone and keeps the menu open.
    template <typename A>
    ContextMenu option(util::SharedString label, bool checked, A action) &&
    {
        return std::move(*this).push_item(std::move(label), std::make_shared<A>(std::move(action)), std::nullopt, checked, true);
    }
    // A choice of one among several that closes the menu, its check mark on the current one.
    template <typename A>
    ContextMenu checked_option(util::SharedString label, bool checked, A action) &&
    {
        ContextMenu menu = std::move(*this).push_item(std::move(label), std::make_shared<A>(std::move(action)), std::nullopt, checked, false);
        std::get<Item>(menu.entries_.back()).check_mark = true;
        return menu;
    }
    ContextMenu boxed_item(util::SharedString label, std::shared_ptr<vorn::Action const> action) &&
    {
        return std::move(*this).push_item(std::move(label), std::move(action), std::nullopt, false, false);
    }
    ContextMenu disabled_item(util::SharedString label) &&
    {
        return std::move(*this).push_item(std::move(label), nullptr, std::nullopt, false, false);
    }
    ContextMenu metadata(util::SharedString text, std::optional<icon::IconName> icon = std::nullopt) &&;
    ContextMenu label(util::SharedString text) &&;
    // Wraps the last entry's row when it is an item; otherwise changes nothing.
    ContextMenu marked(vael_target::Wrapper wrapper) &&;
    // `value` is shown at the row's end until an option of the submenu is chosen.
    ContextMenu submenu(util::SharedString label, BuildFn build, std::optional<util::SharedString> value = std::nullopt) &&;
    ContextMenu disclosure(util::SharedString label, std::optional<icon::IconName> icon, std::size_t children, bool expanded) &&;
    ContextMenu separator() &&;
    ContextMenu view(vorn::AnyView view) &&;
    ContextMenu notes(std::vector<util::SharedString> lines, std::optional<icon::IconName> icon) &&;
    // These set fields of the last appended item.
    ContextMenu tone(menu_row::Tone tone) &&;
    ContextMenu nested() &&;
    ContextMenu description(util::SharedString text) &&;
    ContextMenu shortcut(util::SharedString keys) &&;
    ContextMenu trailing_icon(menu_row::TrailingIcon icon) &&;
    ContextMenu width(float rems) &&;
    ContextMenu min_width(float rems) &&;
    ContextMenu dim_unchecked() &&;
    ContextMenu enter_hints() &&;
    ContextMenu wrap(Wrap wrap) &&;
    ContextMenu select_first() &&;

    // ---- operations ----
    void select_from(bool forward, vorn::Context<ContextMenu>& cx);
    void choose(std::size_t index, vorn::Window& window, vorn::Context<ContextMenu>& cx);
    void open_submenu(std::size_t index, bool select_first, vorn::Window& window, vorn::Context<ContextMenu>& cx);
    // A top-level menu is done and hands focus back; a submenu asks its parent to close it.
    void dismiss(vorn::Window& window, vorn::Context<ContextMenu>& cx);

    vorn::AnyElement render(vorn::Window& window, vorn::Context<ContextMenu>& cx);

    // ---- reading ----
    vorn::FocusHandle const& focus_handle() const { return focus_handle_; }
    vorn::FocusHandle const& opener() const { return opener_; }
    std::vector<Entry> const& entries() const { return entries_; }
    std::optional<std::size_t> selected() const { return selected_; }
    std::optional<vorn::FocusHandle> const& parent() const { return parent_; }
    ShownSubmenu const* open_submenu_entry() const { return submenu_ ? &*submenu_ : nullptr; }
    anchors::Anchors const& anchors() const { return anchors_; }
    // Rows under a collapsed disclosure, by entry index.
    std::vector<bool> hidden_rows() const;
    bool has_icons() const;

private:
    ContextMenu push_item(util::SharedString label, std::shared_ptr<vorn::Action const> action,
                          std::optional<icon::IconName> icon, bool checked, bool radio) &&;
    Item* last_item();
    bool selectable(std::size_t index, std::vector<bool> const& hidden) const;
    std::optional<std::size_t> next_selectable(bool forward) const;
    void send_action(vorn::Action const& action, vorn::Window& window, vorn::Context<ContextMenu>& cx);
    void on_submenu_event(SubmenuEvent const& event, vorn::Window& window, vorn::Context<ContextMenu>& cx);
    void on_pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<ContextMenu>& cx);

    vorn::AnyElement render_item(std::size_t index, Item const& item, bool icons, vorn::Context<ContextMenu>& cx) const;
    vorn::AnyElement render_submenu_item(std::size_t index, Submenu const& submenu, bool icons,
                                         vorn::Context<ContextMenu>& cx) const;
    vorn::AnyElement render_disclosure(std::size_t index, Disclosure const& disclosure, vorn::Context<ContextMenu>& cx) const;
    std::optional<vorn::AnyElement> render_open_submenu() const;

    vorn::FocusHandle focus_handle_;
    vorn::FocusHandle opener_;
    std::optional<vorn::FocusHandle> returns_to_;
    std::vector<Entry> entries_;
    std::optional<util::SharedString> label_;
    std::optional<vorn::FocusHandle> parent_;
    std::optional<ShownSubmenu> submenu_;
    anchors::Anchors anchors_;
    std::optional<Wrap> wrap_;
    std::optional<std::size_t> selected_;
    std::optional<float> width_;
    float min_width_ = 12.0f;
    bool dim_unchecked_ = false;
    bool enter_hints_ = false;
};

// A plain container styled as a popup surface, for other popovers that share the menus' look.
vorn::Div menu_surface(vorn::App& app);
// One line of secondary text in menu style, with an optional icon before it.
vorn::Div menu_metadata(std::optional<icon::IconName> icon, util::SharedString text, vorn::App& app);

}  // namespace ui::context_menu
