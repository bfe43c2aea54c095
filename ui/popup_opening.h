#pragma once

// The members of `MenuHost` (menu_host.h): opening a popup into the host's slot (menu_slot.h),
// taking the focus to it and back, and the close with its motion. Apart from the slot, so that the
// headers of hosts hold a slot without the context menu, the window and its input half.

#include <optional>
#include <utility>

#include "ui/context_menu.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "ui/pressed_outside.h"
#include "util/log.h"
#include "vorn/app/app.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::menu_slot {

template <typename Host, typename T>
template <typename Build>
void MenuHost<Host, T>::open_popup(T owner, Placement placement, std::optional<motion::Pose> motion, Build&& build,
                                   vorn::Window& window, vorn::Context<Host>& cx)
{
    MenuSlot<T>& slot = static_cast<Host&>(*this).menu_slot();
    vorn::Instant const now = cx->background_executor().now();
    if (auto dismissed = std::exchange(slot.dismissed, std::nullopt);
        dismissed && dismissed->first == owner && (now < dismissed->second || now - dismissed->second < reopen_refusal)) {
        return;
    }
    auto popup = build(window, cx);
    std::optional<vorn::FocusHandle> returns_to;
    if (vorn::WindowInput* input = window.input()) {
        returns_to = input->focused(cx);
        input->focus(cx.read_entity(popup).focus_handle(), cx);
    }
    using V = typename detail::EntityOf<decltype(popup)>::type;
    vorn::Subscription on_pressed_outside =
        cx.subscribe(popup, [](Host& host, vorn::Entity<V>, PressedOutside const&, vorn::Context<Host>&) {
            if (auto& open = host.menu_slot().open) {
                open->pressed_outside = true;
            }
        });
    vorn::Subscription on_dismiss = cx.subscribe(popup, [](Host& host, vorn::Entity<V>, vorn::DismissEvent const&,
                                                           vorn::Context<Host>& cx) { closed(host, cx); });
    slot.generation += 1;
    slot.open = OpenMenu<T>{std::move(owner),       motion,         vorn::AnyView(popup),
                            slot.generation,        std::move(on_pressed_outside), std::move(on_dismiss),
                            placement,              false,          std::move(returns_to),
                            window.handle().window_id()};
    // A host that follows which popup its slot holds hears of each that opens, whichever it
    // replaced.
    if constexpr (requires(Host& host) { host.menu_opened(slot.open->owner, cx); }) {
        static_cast<Host&>(*this).menu_opened(slot.open->owner, cx);
    }
    cx.notify();
}

template <typename Host, typename T>
void MenuHost<Host, T>::open_menu(T owner, Placement placement, context_menu::BuildFn build, vorn::Window& window,
                                  vorn::Context<Host>& cx)
{
    // The chosen row's action goes from the control that opened the menu when it lies inside the
    // host: it still reaches the host's handlers, and what the choice opens (a dialog) finds the
    // focus on that control, to give it back there.
    vorn::FocusHandle opener = static_cast<Host&>(*this).menu_opener();
    std::optional<vorn::FocusHandle> returns_to;
    if (vorn::WindowInput* input = window.input()) {
        returns_to = input->focused(cx);
        if (returns_to && input->contains_focused(opener.id(), cx)) {
            opener = *returns_to;
        }
    }
    MenuSlot<T>& slot = static_cast<Host&>(*this).menu_slot();
    std::uint64_t const opened_before = slot.generation;
    open_popup(std::move(owner), placement, std::nullopt,
               [&](vorn::Window& window, vorn::Context<Host>& cx) {
                   auto menu = context_menu::ContextMenu::make(opener, window, cx, build);
                   if (returns_to) {
                       menu.update(cx, [&](context_menu::ContextMenu& m, vorn::Context<context_menu::ContextMenu>&) {
                           m.return_focus_to(*returns_to);
                       });
                   }
                   return menu;
               },
               window, cx);
    // The menu gives the focus back itself, before its chosen action runs; the host's return after
    // the close would come after that action (a choice in a submenu closes its parents later) and
    // take back a focus the action had moved.
    if (slot.generation != opened_before && slot.open) {
        slot.open->returns_to.reset();
    }
}

template <typename Host, typename T>
void MenuHost<Host, T>::closed(Host& host, vorn::Context<Host>& cx)
{
    MenuSlot<T>& slot = host.menu_slot();
    std::optional<OpenMenu<T>> open = std::exchange(slot.open, std::nullopt);
    if (!open) {
        cx.notify();
        return;
    }
    if (open->pressed_outside) {
        slot.dismissed = std::pair(open->owner, cx->background_executor().now());
    }
    slot.closing.reset();
    if (open->motion && !cx->reduced_motion) {
        vorn::Task<void> task = cx.spawn([](vorn::WeakEntity<Host> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(closing_time);
            auto alive = self.update(cx, [](Host& host, vorn::Context<Host>& cx) {
                host.menu_slot().closing.reset();
                cx.notify();
            });
            if (!alive) {
                util::log::debug("ui::menu_slot", "a view closed while its menu closed");
            }
        });
        slot.closing = ClosingMenu{std::move(open->view), *open->motion, open->generation, open->placement, std::move(task)};
    }
    // The focus goes back to what had it when the popup opened (its button), once the popup has
    // handed what was chosen to the host's own focus: a reader is back where the writer was, not
    // on the host as a whole. A focus put elsewhere meanwhile (a dialog the choice opened) stays.
    if (open->returns_to) {
        cx->defer([window = open->window, returns_to = std::move(*open->returns_to),
                   host_focus = host.menu_opener().id()](vorn::App& app) {
            (void)app.update_window_id<vorn::Window>(window, [&](vorn::Window& w, vorn::App& app) {
                vorn::WindowInput* input = w.input();
                if (input && (!input->focused(app) || input->focus() == host_focus)) {
                    input->focus(returns_to, app);
                }
            });
        });
    }
    // A host that marks something while its popup is open (a pressed button) hears of every
    // close, whatever closed it.
    if constexpr (requires { host.menu_closed(open->owner, cx); }) {
        host.menu_closed(open->owner, cx);
    }
    cx.notify();
}

}  // namespace ui::menu_slot
