#include "vorn/app/app.h"

#include <algorithm>
#include <exception>

#include <execinfo.h>

#include "util/log.h"
#include "vorn/app/system_window_tabs.h"
#include "vorn/base/arena.h"
#include "vorn/platform/platform.h"
#include "vorn/text/text_system.h"

namespace vorn {

using namespace std::chrono_literals;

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

void log_window_not_found(std::source_location const& location)
{
    util::log::error("vorn::app", "{}:{}: window not found", location.file_name(), location.line());
}

// The platform's application menu asks and acts through the application, once it is built.
void init_app_menus(Platform& platform, App& app)
{
    std::weak_ptr<AppCell> weak = app.self_handle();
    platform.on_will_open_app_menu([weak] {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            app->clear_pending_keystrokes();
        }
    });
    platform.on_validate_app_menu_command([weak](Action const& action) {
        auto cell = weak.lock();
        if (!cell) {
            return false;
        }
        auto app = cell->borrow_mut();
        return app->update([&](App& app) { return app.is_action_available(action); });
    });
    platform.on_app_menu_action([weak](Action const& action) {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            app->update([&](App& app) { app.dispatch_action(action); });
        }
    });
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

App::App(std::shared_ptr<Platform> platform, std::shared_ptr<AssetSource> asset_source,
         std::shared_ptr<HttpClient> http_client)
    : platform_(std::move(platform)),
      background_executor_(platform_->background_executor()),
      foreground_executor_(platform_->foreground_executor()),
      focus_map_(std::make_shared<FocusMap>()),
      action_registry_(std::make_shared<ActionRegistry const>(ActionRegistry::build_default())),
      keymap_(std::make_shared<KeymapCell>()),
      asset_source_(std::move(asset_source)),
      http_client_(std::move(http_client))
{
    if (!foreground_executor_.dispatcher()->is_main_thread()) {
        util::fatal("must construct App on main thread");
    }
    construction_time_ = background_executor_.now();
    read_keyboard_layout();
    if (std::shared_ptr<PlatformTextSystem> text = platform_->text_system()) {
        text_system_ = TextSystem::create(std::move(text));
    }
    for (auto const& display : platform_->displays()) {
        known_displays_.emplace(display->id(), DisplayState{display->bounds(), display->refresh_interval()});
    }
}

App::~App() = default;

void App::read_keyboard_layout()
{
    keyboard_layout_ = platform_->keyboard_layout();
    keyboard_mapper_ = platform_->keyboard_mapper();
    // A platform that knows no layout: bindings stay as written.
    if (!keyboard_layout_) {
        keyboard_layout_ = std::make_unique<KeyboardLayoutSnapshot>("", "");
    }
    if (!keyboard_mapper_) {
        keyboard_mapper_ = std::make_shared<DummyKeyboardMapper>();
    }
}

std::shared_ptr<AppCell> App::new_app(std::shared_ptr<Platform> platform, std::shared_ptr<AssetSource> asset_source,
                                      std::shared_ptr<HttpClient> http_client)
{
    auto cell = std::make_shared<AppCell>(std::move(platform), std::move(asset_source), std::move(http_client));
    App& app = cell->app_;
    app.self_handle_ = cell;
    init_app_menus(*app.platform_, app);
    {
        auto borrow = cell->borrow_mut();
        SystemWindowTabController::init(*borrow);
    }
    app.register_platform_callbacks();
    return cell;
}

void App::register_platform_callbacks()
{
    std::weak_ptr<AppCell> weak = self_handle_;
    auto notify = [weak](auto member) {
        return [weak, member] {
            if (auto cell = weak.lock()) {
                auto app = cell->borrow_mut();
                app->notify_observers((*app).*member);
            }
        };
    };
    platform_->on_keyboard_layout_change([weak] {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            app->read_keyboard_layout();
            app->notify_observers(app->keyboard_layout_observers_);
        }
    });
    platform_->on_thermal_state_change(notify(&App::thermal_state_observers_));
    platform_->on_application_active_change([weak](bool active) {
        if (auto cell = weak.lock()) {
            auto app = cell->borrow_mut();
            app->active_ = active;
            app->notify_observers(app->active_change_observers_);
        }
    });
    platform_->on_displays_changed([weak] {
        if (auto cell = weak.lock()) {
            cell->borrow_mut()->displays_changed();
        }
    });
    platform_->on_system_sleep(notify(&App::sleep_observers_));
    platform_->on_system_wake(notify(&App::wake_observers_));

    platform_->on_quit([weak] { return deliver_quit(weak); });
}

// The quit notice must never be lost because the application is busy: one that finds it inside an
// update is kept and posted back to the main loop when that update's borrow ends (not at once,
// which a nested loop would only turn over and over).
bool App::deliver_quit(std::weak_ptr<AppCell> const& weak)
{
    auto cell = weak.lock();
    if (!cell) {
        return true;
    }
    auto app = cell->try_borrow_mut();
    if (!app) {
        cell->quit_pending_ = true;
        return false;
    }
    (*app)->shutdown();
    return true;
}

void AppCell::release_borrow()
{
    borrowed_ = false;
    if (std::exchange(quit_pending_, false)) {
        auto const& dispatcher = app_.foreground_executor_.dispatcher();
        dispatcher->dispatch_on_main_thread(
            Runnable::from_fn([weak = app_.self_handle_] { App::deliver_quit(weak); }, dispatcher->now()));
    }
}

void App::notify_observers(SubscriberSet<NoKey, ObserverCallback, NoKeyHash>& set)
{
    auto walked = set;  // the walk works through its own copy, so the set may be replaced meanwhile
    update([&](App& app) { walked.retain(NoKey{}, [&](ObserverCallback& callback) { return callback(app); }); });
}

// ---- updates and effects --------------------------------------------------------------------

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
                    window->clear_focus();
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

// ---- entities -------------------------------------------------------------------------------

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

// ---- executors ------------------------------------------------------------------------------

AsyncApp App::to_async() const { return AsyncApp(self_handle_, background_executor_, foreground_executor_); }

SpawnParts App::prepare_spawn(std::source_location location)
{
    if (quitting_) {
        util::log::error("vorn::app", "{}:{}: Can't spawn on main thread after on_app_quit\n{}", location.file_name(),
                         location.line(), backtrace_text());
    }
    return SpawnParts{self_handle_, background_executor_, foreground_executor_};
}

// ---- actions --------------------------------------------------------------------------------

void App::dispatch_action(Action const& action, std::source_location location)
{
    if (auto active = platform_->active_window()) {
        bool found = false;
        update_window_erased(active->window_id(), [&](WindowBase* window, App& app) {
            if (window != nullptr) {
                found = true;
                window->dispatch_action(action.boxed_clone(), app);
            }
        });
        if (!found) {
            log_window_not_found(location);
        }
        return;
    }

    propagating_ = true;
    run_global_action_listeners(action, DispatchPhase::Capture, false);
    if (!propagating_) {
        return;
    }
    run_global_action_listeners(action, DispatchPhase::Bubble, false);
}

void App::run_global_action_listeners(Action const& action, DispatchPhase phase, bool handled_unless_propagated)
{
    TypeId const type = action.type_id();
    auto it = app_action_listeners_.find(type);
    if (it == app_action_listeners_.end()) {
        return;
    }
    auto listeners = std::move(it->second);
    app_action_listeners_.erase(it);
    auto call = [&](ActionListener& listener) {
        if (handled_unless_propagated) {
            propagating_ = false;
        }
        listener(action, phase, *this);
        return propagating_;
    };
    if (phase == DispatchPhase::Capture) {
        for (auto& listener : listeners) {
            if (!call(listener)) {
                break;
            }
        }
    } else {
        for (auto listener = listeners.rbegin(); listener != listeners.rend(); ++listener) {
            if (!call(*listener)) {
                break;
            }
        }
    }
    // Listeners registered during the walk go after the existing ones.
    auto& stored = app_action_listeners_[type];
    for (auto& added : stored) {
        listeners.push_back(std::move(added));
    }
    stored = std::move(listeners);
}

bool App::is_action_available(Action const& action)
{
    if (auto active = platform_->active_window()) {
        bool available = false;
        update_window_erased(active->window_id(), [&](WindowBase* window, App& app) {
            if (window != nullptr) {
                available = window->is_action_available(action, app);
            }
        });
        if (available) {
            return true;
        }
    }
    return app_action_listeners_.contains(action.type_id());
}

void App::clear_pending_keystrokes()
{
    ++pending_update_depth_;
    for (auto const& handle : windows()) {
        update_window_erased(handle.window_id(), [](WindowBase* window, App& app) {
            if (window != nullptr) {
                window->clear_pending_keystrokes(app);
            }
        });
    }
    finish_update();
}

// ---- key bindings ---------------------------------------------------------------------------

void App::bind_keys(std::vector<KeyBinding> bindings)
{
    keymap_->add_bindings(std::move(bindings));
    refresh_windows();
}

Subscription App::intercept_keystrokes(KeystrokeCallback interceptor)
{
    return keystroke_interceptors_.insert_active(NoKey{}, std::move(interceptor));
}

Subscription App::observe_keystrokes(KeystrokeCallback observer)
{
    return keystroke_observers_.insert_active(NoKey{}, std::move(observer));
}

// ---- focus ----------------------------------------------------------------------------------

FocusHandle App::focus_handle() { return FocusHandle(focus_map_->insert(), focus_map_); }

// ---- windows --------------------------------------------------------------------------------

App::WindowSlot* App::window_slot(WindowId id)
{
    if (id.index >= window_slots_.size()) {
        return nullptr;
    }
    WindowSlot& slot = window_slots_[id.index];
    return slot.occupied && slot.generation == id.generation ? &slot : nullptr;
}

AnyWindowHandle App::add_window(TypeId root_type, WindowBuilder build)
{
    util::Result<AnyWindowHandle> added = try_add_window(
        root_type, [&](AnyWindowHandle handle, App& app) -> util::Result<std::unique_ptr<WindowBase>> {
            return build(handle, app);
        });
    return *added;
}

util::Result<AnyWindowHandle> App::try_add_window(TypeId root_type, FallibleWindowBuilder build)
{
    std::uint32_t index;
    if (window_free_head_ != UINT32_MAX) {
        index = window_free_head_;
        window_free_head_ = window_slots_[index].next_free;
    } else {
        index = static_cast<std::uint32_t>(window_slots_.size());
        window_slots_.emplace_back();
    }
    WindowSlot& slot = window_slots_[index];
    slot.generation += 1;
    slot.occupied = true;
    AnyWindowHandle handle(WindowId{index, slot.generation}, root_type);
    auto window = build(handle, *this);
    if (!window) {
        WindowSlot& unused = window_slots_[index];
        unused.occupied = false;
        unused.generation += 1;
        unused.next_free = window_free_head_;
        window_free_head_ = index;
        return std::unexpected(std::move(window.error()));
    }
    window_slots_[index].window = std::move(*window);
    window_handles_.insert_or_assign(handle.window_id(), handle);
    return handle;
}

void App::update_window_erased(WindowId id, FunctionRef<void(WindowBase*, App&)> callback)
{
    ++pending_update_depth_;
    WindowSlot* slot = window_slot(id);
    if (slot == nullptr || !slot->window) {
        callback(nullptr, *this);
        finish_update();
        return;
    }
    std::unique_ptr<WindowBase> window = std::move(slot->window);
    window_update_stack_.push_back(id);
    detail::without_exceptions("a window update", {}, [&] { callback(window.get(), *this); });
    window_update_stack_.pop_back();

    if (window->removed()) {
        remove_window(id, std::move(window));
    } else if (WindowSlot* back = window_slot(id)) {
        back->window = std::move(window);
    } else {
        window.reset();
        callback(nullptr, *this);
    }
    finish_update();
}

void App::remove_window(WindowId id, std::unique_ptr<WindowBase> window)
{
    end_platform_drag(id);
    window_handles_.erase(id);
    if (WindowSlot* slot = window_slot(id)) {
        slot->occupied = false;
        slot->generation += 1;
        slot->window.reset();
        slot->next_free = window_free_head_;
        window_free_head_ = id.index;
    }
    if (auto drawn = window_entities_.find(id); drawn != window_entities_.end()) {
        for (EntityId entity : drawn->second) {
            if (auto it = window_invalidators_.find(entity); it != window_invalidators_.end()) {
                it->second.erase(id);
                if (it->second.empty()) {
                    window_invalidators_.erase(it);
                }
            }
            if (auto it = entity_windows_.find(entity); it != entity_windows_.end() && it->second == id) {
                entity_windows_.erase(it);
            }
        }
        window_entities_.erase(drawn);
    }
    auto observers = window_closed_observers_;
    observers.retain(NoKey{}, [&](auto& callback) {
        callback(*this, id);
        return true;
    });
    bool const none_left =
        std::none_of(window_slots_.begin(), window_slots_.end(), [](WindowSlot const& s) { return s.occupied; });
    if (quit_on_last_window_closed_ && none_left) {
        platform_->quit();
    }
    window.reset();
}

std::vector<AnyWindowHandle> App::windows() const
{
    std::vector<AnyWindowHandle> handles;
    for (std::uint32_t index = 0; index < window_slots_.size(); ++index) {
        WindowSlot const& slot = window_slots_[index];
        if (!slot.occupied) {
            continue;
        }
        if (auto it = window_handles_.find(WindowId{index, slot.generation}); it != window_handles_.end()) {
            handles.push_back(it->second);
        }
    }
    return handles;
}

void App::ensure_window(EntityId entity, WindowId window) { entity_windows_.try_emplace(entity, window); }

std::optional<WindowId> App::entity_window(EntityId entity) const
{
    auto it = entity_windows_.find(entity);
    return it == entity_windows_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<WindowId> App::current_window() const
{
    return window_update_stack_.empty() ? std::nullopt : std::optional(window_update_stack_.back());
}

void App::record_window_frame(WindowId window, WindowInvalidator const& invalidator,
                              std::unordered_set<EntityId> entities)
{
    auto& previous = window_entities_[window];
    for (EntityId entity : previous) {
        if (entities.contains(entity)) {
            continue;
        }
        if (auto it = window_invalidators_.find(entity); it != window_invalidators_.end()) {
            it->second.erase(window);
            if (it->second.empty()) {
                window_invalidators_.erase(it);
            }
        }
    }
    for (EntityId entity : entities) {
        window_invalidators_[entity].insert_or_assign(window, invalidator);
        entity_windows_.insert_or_assign(entity, window);
    }
    previous = std::move(entities);
}

Subscription App::on_window_closed(Callback<void(App&, WindowId)> f)
{
    return window_closed_observers_.insert_active(NoKey{}, std::move(f));
}

// ---- drags ----------------------------------------------------------------------------------

void App::begin_platform_drag(WindowId window)
{
    platform_drag_ = PlatformDrag{window, std::exchange(active_drag, std::nullopt)};
}

void App::end_platform_drag(WindowId window)
{
    if (platform_drag_ && platform_drag_->window == window) {
        platform_drag_.reset();
        active_drag.reset();
    }
}

bool App::restore_platform_drag(WindowId window)
{
    if (!platform_drag_ || platform_drag_->window != window || !platform_drag_->drag) {
        return false;
    }
    active_drag = std::exchange(platform_drag_->drag, std::nullopt);
    return true;
}

bool App::hand_restored_drag_to_platform(WindowId window)
{
    if (!platform_drag_ || platform_drag_->window != window || platform_drag_->drag || !active_drag) {
        return false;
    }
    platform_drag_->drag = std::exchange(active_drag, std::nullopt);
    return true;
}

// ---- displays -------------------------------------------------------------------------------

void App::displays_changed(std::source_location location)
{
    std::unordered_map<DisplayId, DisplayState> next;
    for (auto const& display : platform_->displays()) {
        next.insert_or_assign(display->id(), DisplayState{display->bounds(), display->refresh_interval()});
    }
    std::vector<DisplayEvent> events;
    for (auto const& [id, state] : known_displays_) {
        if (!next.contains(id)) {
            events.emplace_back(display_event::Removed{id});
        }
    }
    for (auto const& [id, state] : next) {
        auto known = known_displays_.find(id);
        if (known == known_displays_.end()) {
            events.emplace_back(display_event::Added{id});
            continue;
        }
        bool const bounds_changed = known->second.bounds != state.bounds;
        bool const interval_changed = known->second.refresh_interval != state.refresh_interval;
        if (bounds_changed || interval_changed) {
            events.emplace_back(display_event::Changed{id, bounds_changed, interval_changed});
        }
    }
    known_displays_ = std::move(next);

    update([&](App& app) {
        for (auto const& event : events) {
            auto const* changed = std::get_if<display_event::Changed>(&event);
            if (changed == nullptr) {
                continue;
            }
            for (auto const& handle : app.windows()) {
                bool found = false;
                app.update_window_erased(handle.window_id(), [&](WindowBase* window, App& app) {
                    if (window == nullptr) {
                        return;
                    }
                    found = true;
                    if (window->display_id() == changed->id) {
                        window->notify_display_observers(app);
                    }
                });
                if (!found) {
                    log_window_not_found(location);
                }
            }
        }
        auto observers = app.display_observers_;
        for (auto const& event : events) {
            observers.retain(NoKey{}, [&](auto& callback) { return callback(event, app); });
        }
    });
}

std::shared_ptr<PlatformDisplay> App::find_display(DisplayId id)
{
    for (auto& display : platform_->displays()) {
        if (display->id() == id) {
            return display;
        }
    }
    return nullptr;
}

Subscription App::observe_displays(Callback<bool(DisplayEvent const&, App&)> f)
{
    return display_observers_.insert_active(NoKey{}, std::move(f));
}

// ---- shut-down and platform notices -------------------------------------------------------

Subscription App::on_app_quit(QuitHandler handler) { return quit_handlers_.insert_active(NoKey{}, std::move(handler)); }

void App::shutdown()
{
    std::vector<Task<void>> futures;
    for (auto& handler : quit_handlers_.remove(NoKey{})) {
        futures.push_back(handler(*this));
    }
    for (std::uint32_t index = 0; index < window_slots_.size(); ++index) {
        WindowSlot& slot = window_slots_[index];
        if (!slot.occupied) {
            continue;
        }
        slot.occupied = false;
        slot.generation += 1;
        slot.window.reset();
        slot.next_free = window_free_head_;
        window_free_head_ = index;
    }
    window_handles_.clear();
    update([](App&) {});

    quitting_ = true;
    bool const finished =
        foreground_executor_.scheduler()->block(foreground_executor_.owner(), std::move(futures), 200ms);
    if (!finished) {
        util::log::error("vorn::app", "timed out waiting on app_will_quit");
    }
    quitting_ = false;
}

Subscription App::on_keyboard_layout_change(ObserverCallback f)
{
    return keyboard_layout_observers_.insert_active(NoKey{}, std::move(f));
}

Subscription App::on_thermal_state_change(ObserverCallback f)
{
    return thermal_state_observers_.insert_active(NoKey{}, std::move(f));
}

Subscription App::on_application_active_change(ObserverCallback f)
{
    return active_change_observers_.insert_active(NoKey{}, std::move(f));
}

Subscription App::on_system_sleep(ObserverCallback f) { return sleep_observers_.insert_active(NoKey{}, std::move(f)); }

Subscription App::on_system_wake(ObserverCallback f) { return wake_observers_.insert_active(NoKey{}, std::move(f)); }

}  // namespace vorn
