#pragma once

// Focus listeners for entity views: a body that runs when one focus handle gains focus, loses it,
// or loses it from its whole subtree. The body runs at the end of the update cycle that changed
// the focus, so that it may update the entity that registered it, and it lapses once that entity
// or the window is gone.

#include <memory>
#include <utility>

#include "vorn/app/context.h"
#include "vorn/base/focus.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::focus_events {

namespace detail {

// Registers a window focus listener that calls `deferred` for every frame in which `id`'s focus
// changed as `change` says; the listener hears frames from the end of the current update on.
vorn::Subscription listen(vorn::Window& window, vorn::FocusId id, vorn::FocusChange change,
                          vorn::Callback<void(vorn::Window&, vorn::App&)> deferred, vorn::App& app);

template <typename T, typename F>
vorn::Subscription after(vorn::FocusChange change, vorn::FocusHandle const& handle, vorn::Window& window,
                         vorn::Context<T>& cx, F body)
{
    // Shared, because every change queues its own deferred call of the same body.
    auto shared = std::make_shared<F>(std::move(body));
    return listen(window, handle.id(), change,
                  [self = cx.weak_entity(), shared](vorn::Window& window, vorn::App& app) {
                      app.defer([self, shared, id = window.handle().window_id()](vorn::App& app) {
                          (void)app.update_window_id<vorn::Window>(id, [&](vorn::Window& window, vorn::App& app) {
                              (void)self.update(app, [&](T& state, vorn::Context<T>& cx) { (*shared)(state, window, cx); });
                          });
                      });
                  },
                  cx);
}

}  // namespace detail

// `body(T&, Window&, Context<T>&)` after `handle` itself became the focused element.
template <typename T, typename F>
vorn::Subscription after_focus(vorn::FocusHandle const& handle, vorn::Window& window, vorn::Context<T>& cx, F body)
{
    return detail::after(vorn::FocusChange::Focused, handle, window, cx, std::move(body));
}

// `body(T&, Window&, Context<T>&)` after `handle` itself stopped being the focused element
// (another element took focus, focus was cleared, or the window became inactive).
template <typename T, typename F>
vorn::Subscription after_blur(vorn::FocusHandle const& handle, vorn::Window& window, vorn::Context<T>& cx, F body)
{
    return detail::after(vorn::FocusChange::Blurred, handle, window, cx, std::move(body));
}

// `body(T&, Window&, Context<T>&)` after focus left `handle` and everything inside it; a move
// between its own descendants is not a focus-out.
template <typename T, typename F>
vorn::Subscription after_focus_out(vorn::FocusHandle const& handle, vorn::Window& window, vorn::Context<T>& cx,
                                   F body)
{
    return detail::after(vorn::FocusChange::FocusOut, handle, window, cx, std::move(body));
}

}  // namespace ui::focus_events
