// Updates and the effect queue they flush; entities, their observers and tasks on the main thread.

#include "vorn/app/app.h"

#include <cstdlib>
#include <exception>

#include <execinfo.h>

#include "util/log.h"
#include "vorn/base/arena.h"

namespace vorn {

namespace detail {

void exception_left_update(std::string_view what, std::string_view type_name)
{
    std::string message = "unknown exception";
    try {
        throw;
    } catch (std::exception const& e) {
        message = e.what();
    } catch (...) {
    }
    util::fatal(type_name.empty() ? fmt::format("an exception left {}: {}", what, message)
                                  : fmt::format("an exception left {} of {}: {}", what, type_name, message));
}

}  // namespace detail

namespace {

std::string backtrace_text()
{
    void* frames[64];
    int const count = ::backtrace(frames, 64);
    char** symbols = ::backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i) {
        text += symbols[i];
        text += '\n';
    }
    std::free(symbols);
    return text;
}

}  // namespace

void App::finish_update()
{
    if (pending_update_depth_ == 1) {
        flush_effects();
    }
    --pending_update_depth_;
}

void App::push_effect(Effect effect)
{
    if (auto* notify = std::get_if<effect::NotifyEntity>(&effect)) {
        if (!notified_entities_.insert(notify->emitter).second) {
            return;
        }
    } else if (auto* global = std::get_if<effect::NotifyGlobal>(&effect)) {
        if (!notified_globals_.insert(global->global_type).second) {
            return;
        }
    }
    effect_queue_.push_back(std::move(effect));
}

void App::defer(Callback<void(App&)> callback)
{
    update([&](App& app) { app.push_effect(effect::Deferred{std::move(callback)}); });
}

void App::refresh_windows() { push_effect(effect::RefreshAllWindows{}); }

void App::notify(EntityId id)
{
    std::unordered_map<WindowId, WindowInvalidator> invalidators;
    auto found = window_invalidators_.find(id);
    if (found != window_invalidators_.end()) {
        invalidators = std::move(found->second);
    }
    bool any_window = false;
    for (auto& [window, invalidator] : invalidators) {
        auto drawn = window_entities_.find(window);
        if (drawn == window_entities_.end() || !drawn->second.contains(id)) {
            continue;
        }
        any_window = true;
        invalidator.invalidate_view(id);
        if (invalidator.is_drawing()) {
            continue;
        }
        bool const was_dirty = invalidator.set_dirty(true);
        push_effect(effect::NotifyEntity{id});
        if (!was_dirty) {
            invalidator.wake_platform();
        }
    }
    if (!any_window) {
        push_effect(effect::NotifyEntity{id});
    }
    if (found != window_invalidators_.end()) {
        window_invalidators_[id] = std::move(invalidators);
    }
}

void App::flush_effects()
{
    for (;;) {
        release_dropped_entities();
        release_dropped_focus_handles();
        if (effect_queue_.empty()) {
            window_pass();
            clear_fallback_element_arena();
            return;
        }
        Effect next = std::move(effect_queue_.front());
        effect_queue_.pop_front();
        apply_effect(std::move(next));
    }
}

void App::release_dropped_entities()
{
    for (;;) {
        auto dropped = entities_.take_dropped();
        if (dropped.empty()) {
            return;
        }
        for (auto& [id, state] : dropped) {
            entity_observers_.remove(id);
            event_subscribers_.remove(id);
            window_invalidators_.erase(id);
            entity_windows_.erase(id);
            for (auto& callback : release_callbacks_.remove(id)) {
                callback(state, *this);
            }
            state.reset();
        }
    }
}

void App::release_dropped_focus_handles()
{
    // The map's lock is held only to collect the released ids and to free each one, never while
    // windows update: code they run may create or drop focus handles.
    auto map = focus_map_;
    for (FocusId id : map->released()) {
        for (auto const& handle : windows()) {
            update_window_erased(handle.window_id(), [&](WindowBase* window, App& app) {
                if (window == nullptr) {
                    util::fatal("called `Result::unwrap()` on an `Err` value: window not found");
                }
                if (window->focused() != id) {
                    return;
                }
                window->clear_pending_keystrokes(app);
                if (window->focus_enabled()) {
                    window->focus_released();
                    window->refresh();
                }
            });
        }
        map->free_if_released(id);
    }
}

void App::apply_effect(Effect effect)
{
    std::visit(
        [this](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, effect::NotifyEntity>) {
                notified_entities_.erase(e.emitter);
                auto observers = entity_observers_;
                observers.retain(e.emitter, [this](ObserverCallback& callback) { return callback(*this); });
            } else if constexpr (std::is_same_v<E, effect::EmitEvent>) {
                auto subscribers = event_subscribers_;
                subscribers.retain(e.emitter, [&](EventSubscriber& subscriber) {
                    if (subscriber.event_type != e.event_type) {
                        return true;
                    }
                    return subscriber.callback(e.event, *this);
                });
            } else if constexpr (std::is_same_v<E, effect::RefreshAllWindows>) {
                for (auto& slot : window_slots_) {
                    if (slot.window) {
                        slot.window->refreshing = true;
                        slot.window->invalidator().set_dirty(true);
                    }
                }
            } else if constexpr (std::is_same_v<E, effect::NotifyGlobal>) {
                notified_globals_.erase(e.global_type);
                auto observers = global_observers_;
                observers.retain(e.global_type, [this](ObserverCallback& callback) { return callback(*this); });
            } else if constexpr (std::is_same_v<E, effect::Deferred>) {
                e.callback(*this);
            } else if constexpr (std::is_same_v<E, effect::NewEntity>) {
                if (e.window) {
                    entity_windows_.insert_or_assign(e.entity.entity_id(), *e.window);
                }
                auto observers = creation_observers_;
                observers.retain(e.entity_type, [&](auto& callback) {
                    if (!e.window) {
                        callback(e.entity, nullptr, *this);
                        return true;
                    }
                    update_window_erased(*e.window, [&](WindowBase* window, App& app) {
                        if (window == nullptr) {
                            util::fatal("All windows should be off the stack when flushing effects");
                        }
                        callback(e.entity, window, app);
                    });
                    return true;
                });
            }
        },
        effect);
}

void App::window_pass()
{
    for (auto& slot : window_slots_) {
        if (!slot.window) {
            continue;
        }
        WindowBase& window = *slot.window;
        if (window.invalidator().is_dirty() || window.needs_present() || window.has_next_frame_callbacks()) {
            window.request_frame();
        }
    }
}

void App::update_entity_erased(EntityId id, std::string_view type_name, FunctionRef<void(AnyBox&, App&)> callback)
{
    ++pending_update_depth_;
    auto lease = entities_.lease_inner(id);
    if (!lease) {
        EntityMap::double_lease_panic("update", type_name);
    }
    detail::without_exceptions("an update", type_name, [&] { callback(lease->state(), *this); });
    entities_.end_lease_inner(id, std::move(*lease));
    finish_update();
}

Subscription App::new_observer(EntityId id, ObserverCallback callback)
{
    auto [subscription, activate] = entity_observers_.insert(id, std::move(callback));
    defer([activate = std::move(activate)](App&) mutable { activate(); });
    return std::move(subscription);
}

Subscription App::new_subscription(EntityId id, EventSubscriber subscriber)
{
    auto [subscription, activate] = event_subscribers_.insert(id, std::move(subscriber));
    defer([activate = std::move(activate)](App&) mutable { activate(); });
    return std::move(subscription);
}

Subscription App::new_release_callback(EntityId id, Callback<void(AnyBox&, App&)> callback)
{
    return release_callbacks_.insert_active(id, std::move(callback));
}

Subscription App::new_global_observer(TypeId type, ObserverCallback callback)
{
    auto [subscription, activate] = global_observers_.insert(type, std::move(callback));
    defer([activate = std::move(activate)](App&) mutable { activate(); });
    return std::move(subscription);
}

AsyncApp App::to_async() const { return AsyncApp(self_handle_, background_executor_, foreground_executor_); }

SpawnParts App::prepare_spawn(std::source_location location)
{
    if (quitting_) {
        util::log::error("vorn::app", "{}:{}: Can't spawn on main thread after on_app_quit\n{}", location.file_name(),
                         location.line(), backtrace_text());
    }
    return SpawnParts{self_handle_, background_executor_, foreground_executor_};
}

}  // namespace vorn
