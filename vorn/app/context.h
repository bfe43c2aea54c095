#pragma once

// The context of one entity's update, and the typed entity operations of the application built on
// it. app.h includes this at its end, so that every user of the application has them; it includes
// app.h in turn, so that it also stands alone.

#include <source_location>
#include <type_traits>
#include <utility>

#include "util/error.h"
#include "util/fatal.h"
#include "vorn/app/app.h"
#include "vorn/app/async_app.h"
#include "vorn/app/effect.h"
#include "vorn/app/update_helpers.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"

namespace vorn {

// The application seen from one entity's update: the whole `App` (through `app()`, `->` or the
// conversion to `App&`) plus the operations that concern the entity itself. Callbacks registered
// through it come back into the entity through a weak handle and lapse once it is released.
template <typename T>
class Context {
public:
    Context(App& app, WeakEntity<T> entity) : app_(app), entity_(std::move(entity)) {}
    Context(Context const&) = delete;
    Context& operator=(Context const&) = delete;

    App& app() const { return app_; }
    App* operator->() const { return &app_; }
    operator App&() const { return app_; }

    EntityId entity_id() const { return entity_.entity_id(); }
    WeakEntity<T> const& weak_entity() const { return entity_; }
    // A strong handle of the entity being updated.
    Entity<T> entity() const
    {
        auto strong = entity_.upgrade();
        if (!strong) {
            util::fatal("the entity being updated has no strong handle left");
        }
        return std::move(*strong);
    }

    // Marks the entity changed: windows that drew it draw again, and its observers run.
    void notify() { app_.notify(entity_id()); }

    // Queues `event` for the entity's subscribers of type E; they run after the current update.
    template <typename E>
    void emit(E event)
    {
        app_.push_effect(effect::EmitEvent{entity_id(), TypeId::of<E>(), AnyBox::make<E>(std::move(event))});
    }

    // Calls `f(T&, Entity<W>, Context<T>&)` after each notification of `observed`, while both live.
    template <typename W, typename F>
    Subscription observe(Entity<W> const& observed, F f)
    {
        return app_.new_observer(observed.entity_id(), [self = entity_, weak = observed.downgrade(),
                                                         f = std::move(f)](App& app) mutable {
            auto strong = weak.upgrade();
            if (!strong) {
                return false;
            }
            return self.update(app, [&](T& state, Context<T>& cx) { f(state, *strong, cx); }).has_value();
        });
    }

    // Calls `f(T&, Entity<E>, Ev const&, Context<T>&)` for each event of `emitter`; the event type
    // comes from the callback's third parameter.
    template <typename E, typename F>
    Subscription subscribe(Entity<E> const& emitter, F f)
    {
        using Ev = std::remove_cvref_t<typename detail::callable_args<F>::template arg<2>>;
        return app_.new_subscription(
            emitter.entity_id(),
            App::EventSubscriber{TypeId::of<Ev>(), [self = entity_, weak = emitter.downgrade(),
                                                    f = std::move(f)](AnyBox const& event, App& app) mutable {
                                     auto strong = weak.upgrade();
                                     if (!strong) {
                                         return false;
                                     }
                                     return self
                                         .update(app,
                                                 [&](T& state, Context<T>& cx) {
                                                     f(state, *strong, event.template as<Ev>(), cx);
                                                 })
                                         .has_value();
                                 }});
    }

    // Calls `f(T&, Context<T>&)` after each change of the global of type G, while the entity lives.
    template <typename G, typename F>
    Subscription observe_global(F f)
    {
        return app_.new_global_observer(TypeId::of<G>(), [self = entity_, f = std::move(f)](App& app) mutable {
            return self.update(app, [&](T& state, Context<T>& cx) { f(state, cx); }).has_value();
        });
    }

    // Calls `f(T&, App&)` once, when the entity is released.
    template <typename F>
    Subscription on_release(F f)
    {
        return app_.new_release_callback(entity_id(), [f = std::move(f)](AnyBox& state, App& app) mutable {
            f(state.template as<T>(), app);
        });
    }

    // Runs `f(T&, Context<T>&)` at the end of the current update cycle; nothing happens when the
    // entity is gone by then.
    template <typename F>
    void defer(F f)
    {
        app_.defer([self = entity_, f = std::move(f)](App& app) mutable {
            (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, cx); });
        });
    }

    // Runs the task that `f(WeakEntity<T>, AsyncApp)` makes on the main thread. The task holds only
    // the weak handle: updating the entity through it fails with "entity released" once it is gone.
    template <typename F>
    auto spawn(F f, std::source_location location = std::source_location::current())
    {
        auto parts = app_.prepare_spawn(location);
        AsyncApp cx(std::move(parts.app), std::move(parts.background), parts.foreground);
        return parts.foreground.spawn(runtime::detail::owning(std::move(f), entity_, std::move(cx)), location);
    }

    // An element listener that updates the entity when invoked: the returned callable takes
    // (Event const&, Window&, App&) and calls f(T&, Event const&, Window&, Context<T>&); nothing
    // happens once the entity is released. Elements call their listeners as constant callables,
    // so `f` is one too: what it changes lives in the entity, not in the listener.
    template <typename Event, typename F>
    auto listener(F f) const
    {
        return [self = entity_, f = std::move(f)](Event const& event, Window& window, App& app) {
            (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, event, window, cx); });
        };
    }

    // ---- the same, bound to a window: callbacks also get the window, and lapse when either the
    // entity or the window is gone. `W` is the window type (the window layer's `Window`).

    // Runs `f(T&, W&, Context<T>&)` at the end of the current update cycle.
    template <typename W = Window, typename F>
    void defer_in(W& window, F f)
    {
        app_.defer([self = entity_, id = window.handle().window_id(), f = std::move(f)](App& app) mutable {
            (void)app.template update_window_id<W>(id, [&](W& window, App& app) {
                (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, window, cx); });
            });
        });
    }

    // Runs the task that `f(WeakEntity<T>, AsyncWindowContext)` makes on the main thread.
    template <typename W = Window, typename F>
    auto spawn_in(W& window, F f, std::source_location location = std::source_location::current())
    {
        auto parts = app_.prepare_spawn(location);
        AsyncWindowContext cx(AsyncApp(std::move(parts.app), std::move(parts.background), parts.foreground),
                              window.handle());
        return parts.foreground.spawn(runtime::detail::owning(std::move(f), entity_, std::move(cx)), location);
    }

    // Calls `f(T&, Entity<E>, Ev const&, W&, Context<T>&)` for each event of `emitter`.
    template <typename W = Window, typename E, typename F>
    Subscription subscribe_in(Entity<E> const& emitter, W& window, F f)
    {
        using Ev = std::remove_cvref_t<typename detail::callable_args<F>::template arg<2>>;
        return app_.new_subscription(
            emitter.entity_id(),
            App::EventSubscriber{TypeId::of<Ev>(), [self = entity_, weak = emitter.downgrade(),
                                                    id = window.handle().window_id(),
                                                    f = std::move(f)](AnyBox const& event, App& app) mutable {
                                     return in_window<W>(app, self, id, [&](T& state, W& window, Context<T>& cx) {
                                         if (auto strong = weak.upgrade()) {
                                             f(state, *strong, event.template as<Ev>(), window, cx);
                                             return true;
                                         }
                                         return false;
                                     });
                                 }});
    }

    // Calls `f(T&, Entity<O>, W&, Context<T>&)` after each notification of `observed`.
    template <typename W = Window, typename O, typename F>
    Subscription observe_in(Entity<O> const& observed, W& window, F f)
    {
        return app_.new_observer(observed.entity_id(), [self = entity_, weak = observed.downgrade(),
                                                        id = window.handle().window_id(),
                                                        f = std::move(f)](App& app) mutable {
            return in_window<W>(app, self, id, [&](T& state, W& window, Context<T>& cx) {
                if (auto strong = weak.upgrade()) {
                    f(state, *strong, window, cx);
                    return true;
                }
                return false;
            });
        });
    }

    // Calls `f(T&, W&, Context<T>&)` after each change of the global of type G; its answer says
    // whether to keep observing.
    template <typename G, typename W = Window, typename F>
    Subscription observe_global_in(W& window, F f)
    {
        return app_.new_global_observer(TypeId::of<G>(), [self = entity_, id = window.handle().window_id(),
                                                          f = std::move(f)](App& app) mutable {
            return in_window<W>(app, self, id,
                                [&](T& state, W& window, Context<T>& cx) { return bool(f(state, window, cx)); });
        });
    }

    // The application's common operations, for brevity inside updates.
    template <typename U, typename F>
    Entity<U> new_entity(F&& build)
    {
        return app_.template new_entity<U>(std::forward<F>(build));
    }
    template <typename U, typename F>
    decltype(auto) update_entity(Entity<U> const& entity, F&& f)
    {
        return app_.update_entity(entity, std::forward<F>(f));
    }
    template <typename U>
    U const& read_entity(Entity<U> const& entity)
    {
        return app_.read_entity(entity);
    }
    template <typename G>
    G const& global() const
    {
        return app_.template global<G>();
    }
    template <typename G>
    void set_global(G value)
    {
        app_.set_global(std::move(value));
    }
    BackgroundExecutor const& background_executor() const { return app_.background_executor(); }
    ForegroundExecutor const& foreground_executor() const { return app_.foreground_executor(); }
    FocusHandle focus_handle() { return app_.focus_handle(); }

private:
    // Updates the entity inside an update of the window; false when either is gone or `f` says so.
    template <typename W, typename F>
    static bool in_window(App& app, WeakEntity<T> const& self, WindowId id, F&& f)
    {
        auto kept = app.template update_window_id<W>(id, [&](W& window, App& app) {
            auto result = self.update(app, [&](T& state, Context<T>& cx) { return f(state, window, cx); });
            return result.has_value() && *result;
        });
        return kept.has_value() && *kept;
    }

    App& app_;
    WeakEntity<T> entity_;
};

// ---- typed operations of App, Entity and WeakEntity -----------------------------------------

template <typename T, typename F>
Entity<T> App::new_entity(F&& build)
{
    return update([&](App& app) { return app.insert_entity(app.entities_.reserve<T>(), build); });
}

template <typename T, typename F>
Entity<T> App::insert_entity(Slot<T> slot, F&& build)
{
    return update([&](App& app) {
        Context<T> cx(app, slot.downgrade());
        AnyBox state = AnyBox::make_with<T>([&]() -> T { return build(cx); });
        app.push_effect(effect::NewEntity{slot.as_any(), TypeId::of<T>(), app.current_window()});
        return app.entities_.insert(std::move(slot), std::move(state));
    });
}

template <typename T, typename F>
decltype(auto) App::update_entity(Entity<T> const& entity, F&& f)
{
    using R = std::invoke_result_t<F&, T&, Context<T>&>;
    detail::Returned<R> result;
    update_entity_erased(entity.entity_id(), type_name<T>(), [&](AnyBox& state, App& app) {
        Context<T> cx(app, entity.downgrade());
        result.fill([&]() -> decltype(auto) { return f(state.as<T>(), cx); });
    });
    return result.take();
}

template <typename T>
T const& App::read_entity(Entity<T> const& entity)
{
    AnyBox const* state = entities_.read_inner(entity.entity_id());
    if (state == nullptr) {
        EntityMap::double_lease_panic("read", type_name<T>());
    }
    return state->as<T>();
}

template <typename W, typename F>
Subscription App::observe(Entity<W> const& entity, F f)
{
    return new_observer(entity.entity_id(), [weak = entity.downgrade(), f = std::move(f)](App& app) mutable {
        auto strong = weak.upgrade();
        if (!strong) {
            return false;
        }
        f(*strong, app);
        return true;
    });
}

template <typename Ev, typename E, typename F>
Subscription App::subscribe(Entity<E> const& entity, F f)
{
    return new_subscription(entity.entity_id(),
                            EventSubscriber{TypeId::of<Ev>(), [weak = entity.downgrade(), f = std::move(f)](
                                                                  AnyBox const& event, App& app) mutable {
                                                auto strong = weak.upgrade();
                                                if (!strong) {
                                                    return false;
                                                }
                                                f(*strong, event.as<Ev>(), app);
                                                return true;
                                            }});
}

template <typename T, typename F>
Subscription App::observe_release(Entity<T> const& entity, F f)
{
    return new_release_callback(entity.entity_id(), [f = std::move(f)](AnyBox& state, App& app) mutable {
        f(state.as<T>(), app);
    });
}

template <typename T, typename F>
Subscription App::observe_new(F f)
{
    return creation_observers_.insert_active(
        TypeId::of<T>(), [f = std::move(f)](AnyEntity const& any, WindowBase* window, App& app) mutable {
            Entity<T> entity(any);
            (void)app.update_entity(entity, [&](T& state, Context<T>& cx) { f(state, window, cx); });
        });
}

template <typename F>
auto App::spawn(F f, std::source_location location)
{
    auto parts = prepare_spawn(location);
    AsyncApp cx(std::move(parts.app), std::move(parts.background), parts.foreground);
    return parts.foreground.spawn(runtime::detail::owning(std::move(f), std::move(cx)), location);
}

template <typename W, typename F>
auto App::update_window_id(WindowId id, F&& f) -> util::Result<std::invoke_result_t<F&, W&, App&>>
{
    using R = std::invoke_result_t<F&, W&, App&>;
    detail::Returned<R> result;
    bool ran = false;
    bool withdrawn = false;
    update_window_erased(id, [&](WindowBase* window, App& app) {
        if (window == nullptr) {
            withdrawn = true;
            return;
        }
        if (ran) {
            util::fatal("a window update callback ran twice");
        }
        ran = true;
        result.fill([&]() -> decltype(auto) { return f(static_cast<W&>(*window), app); });
    });
    if (!ran || withdrawn) {
        return util::fail("window not found");
    }
    if constexpr (std::is_void_v<R>) {
        return {};
    } else {
        return result.take();
    }
}

template <typename T>
T const& Entity<T>::read(App const& app) const
{
    return const_cast<App&>(app).read_entity(*this);
}

template <typename T>
template <typename F>
decltype(auto) Entity<T>::update(App& app, F&& f) const
{
    return app.update_entity(*this, std::forward<F>(f));
}

template <typename T>
template <typename F>
auto Entity<T>::update(AsyncApp& cx, F&& f) const
{
    return cx.update_entity(*this, std::forward<F>(f));
}

template <typename T>
template <typename F>
auto WeakEntity<T>::update(App& app, F&& f) const
{
    using R = std::invoke_result_t<F&, T&, Context<T>&>;
    using Out = util::Result<R>;
    auto strong = upgrade();
    if (!strong) {
        return Out(util::fail("entity released"));
    }
    if constexpr (std::is_void_v<R>) {
        app.update_entity(*strong, f);
        return Out();
    } else {
        return Out(app.update_entity(*strong, f));
    }
}

template <typename T>
template <typename F>
auto WeakEntity<T>::update(AsyncApp& cx, F&& f) const
{
    using R = std::invoke_result_t<F&, T&, Context<T>&>;
    auto result = cx.update([&](App& app) { return update(app, f); });
    if (!result) {
        return util::Result<R>(std::unexpected(std::move(result.error())));
    }
    return std::move(*result);
}

template <typename T>
template <typename W, typename F>
auto WeakEntity<T>::update_in(AsyncApp& cx, F&& f) const
{
    using R = std::invoke_result_t<F&, T&, W&, Context<T>&>;
    auto strong = upgrade();
    if (!strong) {
        return util::Result<R>(util::fail("entity released"));
    }
    auto result = cx.update([&](App& app) -> util::Result<R> {
        auto window = app.entity_window(strong->entity_id());
        if (!window) {
            return util::fail("no window recorded");
        }
        return app.update_window_id<W>(*window, [&](W& window, App& app) -> decltype(auto) {
            return app.update_entity(*strong, [&](T& state, Context<T>& cx) -> decltype(auto) {
                return f(state, window, cx);
            });
        });
    });
    if (!result || !*result) {
        return util::Result<R>(util::fail("entity has no current window"));
    }
    return std::move(*result);
}

template <typename T>
template <typename F>
auto WeakEntity<T>::read_with(AsyncApp& cx, F&& f) const
{
    using R = std::invoke_result_t<F&, T const&, App const&>;
    auto result = cx.update([&](App& app) -> util::Result<R> {
        auto strong = upgrade();
        if (!strong) {
            return util::fail("entity released");
        }
        if constexpr (std::is_void_v<R>) {
            f(app.read_entity(*strong), app);
            return {};
        } else {
            return f(app.read_entity(*strong), app);
        }
    });
    if (!result) {
        return util::Result<R>(std::unexpected(std::move(result.error())));
    }
    return std::move(*result);
}

}  // namespace vorn
