// The application's popup menu: its builders, its rows and its keyboard actions.

#include "ui/context_menu.h"

#include "ui/pressed_outside.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::context_menu {

namespace {

void focus(vorn::Window& window, vorn::FocusHandle const& handle, vorn::App& app)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(handle, app);
    }
}

// Where the focus goes back to: the button that opened the menu while it is still drawn, else the
// opener.
vorn::FocusHandle const& back_to(std::optional<vorn::FocusHandle> const& returns_to, vorn::FocusHandle const& opener,
                                 vorn::Window& window)
{
    vorn::WindowInput* input = window.input();
    if (returns_to && input && input->rendered_frame().dispatch_tree.focusable_node_id(returns_to->id())) {
        return *returns_to;
    }
    return opener;
}

}  // namespace

ContextMenu::ContextMenu(vorn::FocusHandle opener, vorn::App& app) : focus_handle_(app.focus_handle()), opener_(std::move(opener)) {}

vorn::Entity<ContextMenu> ContextMenu::make(vorn::FocusHandle opener, vorn::Window& window, vorn::App& app, BuildFn const& build)
{
    return app.new_entity<ContextMenu>([&](vorn::Context<ContextMenu>& cx) { return build(ContextMenu(opener, cx), window, cx); });
}

// ---- builders ----

ContextMenu ContextMenu::push_item(util::SharedString label, std::shared_ptr<vorn::Action const> action,
                                   std::optional<icon::IconName> icon, bool checked, bool radio) &&
{
    Item item;
    item.action = std::move(action);
    item.label = std::move(label);
    item.icon = icon;
    item.checked = checked;
    item.radio = radio;
    entries_.emplace_back(std::move(item));
    return std::move(*this);
}

Item* ContextMenu::last_item() { return entries_.empty() ? nullptr : std::get_if<Item>(&entries_.back()); }

ContextMenu ContextMenu::metadata(util::SharedString text, std::optional<icon::IconName> icon) &&
{
    entries_.emplace_back(Metadata{std::move(text), icon});
    return std::move(*this);
}

ContextMenu ContextMenu::label(util::SharedString text) &&
{
    label_ = std::move(text);
    return std::move(*this);
}

ContextMenu ContextMenu::marked(vael_target::Wrapper wrapper) &&
{
    if (Item* item = last_item()) {
        item->mark = std::move(wrapper);
    }
    return std::move(*this);
}

ContextMenu ContextMenu::submenu(util::SharedString label, BuildFn build, std::optional<util::SharedString> value) &&
{
    entries_.emplace_back(Submenu{std::move(label), std::move(value), std::make_shared<BuildFn const>(std::move(build))});
    return std::move(*this);
}

ContextMenu ContextMenu::disclosure(util::SharedString label, std::optional<icon::IconName> icon, std::size_t children,
                                    bool expanded) &&
{
    entries_.emplace_back(Disclosure{children, std::move(label), icon, expanded});
    return std::move(*this);
}

ContextMenu ContextMenu::separator() &&
{
    entries_.emplace_back(Separator{});
    return std::move(*this);
}

ContextMenu ContextMenu::view(vorn::AnyView view) &&
{
    entries_.emplace_back(ViewEntry{std::move(view)});
    return std::move(*this);
}

ContextMenu ContextMenu::notes(std::vector<util::SharedString> lines, std::optional<icon::IconName> icon) &&
{
    entries_.emplace_back(Notes{std::move(lines), icon});
    return std::move(*this);
}

ContextMenu ContextMenu::tone(menu_row::Tone tone) &&
{
    if (Item* item = last_item()) {
        item->tone = tone;
    }
    return std::move(*this);
}

ContextMenu ContextMenu::nested() &&
{
    if (Item* item = last_item()) {
        item->nested = true;
    }
    return std::move(*this);
}

ContextMenu ContextMenu::description(util::SharedString text) &&
{
    if (Item* item = last_item()) {
        item->description = std::move(text);
    }
    return std::move(*this);
}

ContextMenu ContextMenu::shortcut(util::SharedString keys) &&
{
    if (Item* item = last_item()) {
        item->shortcut = std::move(keys);
    }
    return std::move(*this);
}

ContextMenu ContextMenu::trailing_icon(menu_row::TrailingIcon icon) &&
{
    if (Item* item = last_item()) {
        item->trailing_icon = icon;
    }
    return std::move(*this);
}

ContextMenu ContextMenu::width(float rems) &&
{
    width_ = rems;
    return std::move(*this);
}

ContextMenu ContextMenu::min_width(float rems) &&
{
    min_width_ = rems;
    return std::move(*this);
}

ContextMenu ContextMenu::dim_unchecked() &&
{
    dim_unchecked_ = true;
    return std::move(*this);
}

ContextMenu ContextMenu::enter_hints() &&
{
    enter_hints_ = true;
    return std::move(*this);
}

ContextMenu ContextMenu::wrap(Wrap wrap) &&
{
    wrap_ = std::move(wrap);
    return std::move(*this);
}

ContextMenu ContextMenu::select_first() &&
{
    selected_ = next_selectable(true);
    return std::move(*this);
}

// ---- selection ----

std::vector<bool> ContextMenu::hidden_rows() const
{
    std::vector<bool> hidden(entries_.size(), false);
    // One pass: each collapsed disclosure hides up to its last child, whether or not it is itself
    // hidden by an outer one.
    std::size_t hidden_through = 0;
    bool hiding = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (hiding && i <= hidden_through) {
            hidden[i] = true;
        }
        if (auto const* d = std::get_if<Disclosure>(&entries_[i]); d && !d->expanded && d->children > 0) {
            std::size_t const last = i + d->children;
            hidden_through = hiding ? std::max(hidden_through, last) : last;
            hiding = true;
        }
    }
    return hidden;
}

bool ContextMenu::has_icons() const
{
    for (Entry const& entry : entries_) {
        bool const icon = std::visit(
            [](auto const& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, Item> || std::is_same_v<E, Disclosure> || std::is_same_v<E, Notes> ||
                              std::is_same_v<E, Metadata>) {
                    return e.icon.has_value();
                } else {
                    return false;
                }
            },
            entry);
        if (icon) {
            return true;
        }
    }
    return false;
}

bool ContextMenu::selectable(std::size_t index, std::vector<bool> const& hidden) const
{
    if (index >= entries_.size() || hidden[index]) {
        return false;
    }
    Entry const& entry = entries_[index];
    if (auto const* item = std::get_if<Item>(&entry)) {
        return item->action != nullptr;
    }
    return std::holds_alternative<Submenu>(entry) || std::holds_alternative<Disclosure>(entry);
}

std::optional<std::size_t> ContextMenu::next_selectable(bool forward) const
{
    std::size_t const n = entries_.size();
    if (n == 0) {
        return std::nullopt;
    }
    std::vector<bool> const hidden = hidden_rows();
    // Every index once, wrapping round; from a selection the selected row itself comes last.
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t index = 0;
        if (selected_ && *selected_ < n) {
            index = forward ? (*selected_ + k) % n : (*selected_ + n - k % n) % n;
        } else {
            index = forward ? k - 1 : n - k;
        }
        if (selectable(index, hidden)) {
            return index;
        }
    }
    return std::nullopt;
}

void ContextMenu::select_from(bool forward, vorn::Context<ContextMenu>& cx)
{
    if (std::optional<std::size_t> next = next_selectable(forward)) {
        selected_ = next;
        cx.notify();
    }
}

// ---- choosing ----

void ContextMenu::send_action(vorn::Action const& action, vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    vorn::WindowInput* input = window.input();
    if (input == nullptr) {
        return;
    }
    // The opener takes the action when it, or an element around it, handles it; otherwise it goes
    // up from the menu itself, through the host view that draws the menu.
    vorn::DispatchTree const& drawn = input->rendered_frame().dispatch_tree;
    vorn::FocusId target = focus_handle_.id();
    if (std::optional<vorn::DispatchNodeId> node = drawn.focusable_node_id(opener_.id());
        node && drawn.is_action_available(action, *node)) {
        target = opener_.id();
    }
    std::shared_ptr<vorn::Action const> const clone(action.boxed_clone());
    vorn::WindowId const window_id = window.handle().window_id();
    cx->defer([window_id, target, clone](vorn::App& app) {
        (void)app.update_window_id<vorn::Window>(window_id, [&](vorn::Window& window, vorn::App& app) {
            vorn::WindowInput* input = window.input();
            if (input == nullptr) {
                return;
            }
            // The frame drawn last still holds the menu's node, though the menu is closing.
            if (std::optional<vorn::DispatchNodeId> node = input->rendered_frame().dispatch_tree.focusable_node_id(target)) {
                input->dispatch_action_on_node(*node, *clone, app);
            }
        });
    });
}

void ContextMenu::choose(std::size_t index, vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    if (submenu_ && submenu_->index != index) {
        submenu_.reset();
        cx.notify();
    }
    if (index >= entries_.size()) {
        return;
    }
    Entry& entry = entries_[index];
    if (std::holds_alternative<Submenu>(entry)) {
        if (submenu_) {
            submenu_.reset();
            focus(window, focus_handle_, cx);
            cx.notify();
        } else {
            open_submenu(index, false, window, cx);
        }
        return;
    }
    if (auto* disclosure = std::get_if<Disclosure>(&entry)) {
        disclosure->expanded = !disclosure->expanded;
        cx.notify();
        return;
    }
    auto* item = std::get_if<Item>(&entry);
    if (item == nullptr || item->action == nullptr) {
        return;
    }
    if (item->radio) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (auto* other = std::get_if<Item>(&entries_[i]); other && other->radio) {
                other->checked = i == index;
            }
        }
        std::shared_ptr<vorn::Action const> const action = item->action;
        util::SharedString const label = item->label;
        send_action(*action, window, cx);
        cx.emit(SubmenuEvent{label});
        cx.notify();
        return;
    }
    std::shared_ptr<vorn::Action const> const action = item->action;
    cx.emit(vorn::DismissEvent{});
    // The focus is back before the action runs, so that a focus the action moves (a dialog it
    // opens, a screen that takes the keys) stays where the action put it.
    focus(window, back_to(returns_to_, opener_, window), cx);
    send_action(*action, window, cx);
}

void ContextMenu::open_submenu(std::size_t index, bool select_first, vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    if (index >= entries_.size()) {
        return;
    }
    auto const* row = std::get_if<Submenu>(&entries_[index]);
    if (row == nullptr) {
        return;
    }
    std::shared_ptr<BuildFn const> const build = row->build;
    vorn::FocusHandle const parent = focus_handle_;
    // The submenu acts for the same opener, so its items act on the same element.
    vorn::Entity<ContextMenu> menu = cx.new_entity<ContextMenu>([&](vorn::Context<ContextMenu>& sub) {
        ContextMenu built = (*build)(ContextMenu(opener_, sub), window, sub);
        built.parent_ = parent;
        built.returns_to_ = returns_to_;
        if (select_first) {
            built.selected_ = built.next_selectable(true);
        }
        return built;
    });
    focus(window, cx.read_entity(menu).focus_handle_, cx);
    vorn::Subscription on_submenu = cx.subscribe_in(
        menu, window, [](ContextMenu& self, vorn::Entity<ContextMenu>, SubmenuEvent const& event, vorn::Window& window,
                         vorn::Context<ContextMenu>& cx) { self.on_submenu_event(event, window, cx); });
    // Choosing an ordinary item deep in a chain of submenus closes the whole chain.
    vorn::Subscription on_dismiss = cx.subscribe(
        menu, [](ContextMenu& self, vorn::Entity<ContextMenu>, vorn::DismissEvent const&, vorn::Context<ContextMenu>& cx) {
            self.submenu_.reset();
            cx.emit(vorn::DismissEvent{});
            cx.notify();
        });
    submenu_ = ShownSubmenu{std::move(menu), index, std::move(on_submenu), std::move(on_dismiss)};
    cx.notify();
}

void ContextMenu::on_submenu_event(SubmenuEvent const& event, vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    if (!submenu_) {
        return;
    }
    std::size_t const index = submenu_->index;
    if (event.chosen) {
        if (auto* row = std::get_if<Submenu>(&entries_[index])) {
            row->value = *event.chosen;
        }
    } else {
        submenu_.reset();
        selected_ = index;
        focus(window, focus_handle_, cx);
    }
    cx.notify();
}

void ContextMenu::dismiss(vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    if (parent_) {
        cx.emit(SubmenuEvent{});
        return;
    }
    cx.emit(vorn::DismissEvent{});
    focus(window, back_to(returns_to_, opener_, window), cx);
}

void ContextMenu::on_pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<ContextMenu>& cx)
{
    // A press in the open submenu is a press inside the menu.
    if (submenu_) {
        if (std::optional<vorn::Bounds<vorn::Pixels>> shown = anchors_.get("open-submenu"); shown && shown->contains(event.position)) {
            return;
        }
    }
    cx.emit(menu_slot::PressedOutside{});
    dismiss(window, cx);
}

}  // namespace ui::context_menu
