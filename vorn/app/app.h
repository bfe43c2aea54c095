#pragma once

// The application object: it owns every entity, window and global, queues every reaction to a
// change as an effect and flushes the queue when the outermost update ends. Everything here runs
// on the main thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "util/error.h"
#include "util/fatal.h"
#include "vorn/app/display_event.h"
#include "vorn/app/drag.h"
#include "vorn/app/effect.h"
#include "vorn/app/global_lease.h"
#include "vorn/app/services.h"
#include "vorn/app/update_helpers.h"
#include "vorn/app/window_base.h"
#include "vorn/base/callback.h"
#include "vorn/base/display_id.h"
#include "vorn/base/entity_map.h"
#include "vorn/base/focus.h"
#include "vorn/base/runtime.h"
#include "vorn/base/window_handle.h"

namespace vorn {

class Action;
class ActionRegistry;
class App;
class AppCell;
class AsyncApp;
class KeyBinding;
class KeymapCell;
class Platform;
class PlatformDisplay;
class PlatformKeyboardLayout;
class PlatformKeyboardMapper;
class TextSystem;
class Window;  // the window layer's window; it derives from WindowBase
struct KeystrokeEvent;
template <typename T>
class Context;
// Input's dispatch phase, named here only as the type listeners are called with.
enum class DispatchPhase;

// How the pointer hides while the writer types.
enum class CursorHiding : std::uint8_t { Never, WhenTyping, WhenTypingOrActing };

// What a main-thread task needs: a weak application handle and the executors.
struct SpawnParts;

class App {
public:
    using ObserverCallback = Callback<bool(App&)>;
    using QuitHandler = Callback<Task<void>(App&)>;
    using ActionListener = std::function<void(Action const&, DispatchPhase, App&)>;

    struct EventSubscriber {
        TypeId event_type;
        Callback<bool(AnyBox const& event, App&)> callback;
    };

    // Builds the application over `platform`; the returned cell is its one strong owner. Stops the
    // program with "must construct App on main thread" off the main thread.
    static std::shared_ptr<AppCell> new_app(std::shared_ptr<Platform> platform,
                                            std::shared_ptr<AssetSource> asset_source,
                                            std::shared_ptr<HttpClient> http_client);

    App(App const&) = delete;
    App& operator=(App const&) = delete;
    ~App();

    // ---- updates and effects ----------------------------------------------------------------

    // Runs `f(app)` as one update: effects it queues run when the outermost update ends.
    template <typename F>
    decltype(auto) update(F&& f)
    {
        ++pending_update_depth_;
        detail::Returned<std::invoke_result_t<F&, App&>> result;
        detail::without_exceptions("an update", {}, [&] { result.fill([&]() -> decltype(auto) { return f(*this); }); });
        finish_update();
        return result.take();
    }
    void finish_update();
    void push_effect(Effect effect);
    // Runs `callback` once the current update cycle has been processed.
    void defer(Callback<void(App&)> callback);
    // Every window draws again completely at its next frame.
    void refresh_windows();
    // Marks an entity changed: windows that drew it draw again, and its observers run.
    void notify(EntityId id);
    std::size_t pending_update_depth() const { return pending_update_depth_; }

    // ---- entities ---------------------------------------------------------------------------

    // Creates an entity whose state `build(Context<T>&)` returns.
    template <typename T, typename F>
    Entity<T> new_entity(F&& build);
    template <typename T>
    Entity<T> new_entity()
    {
        return new_entity<T>([](Context<T>&) { return T(); });
    }
    template <typename T>
    Slot<T> reserve_entity()
    {
        return entities_.reserve<T>();
    }
    template <typename T, typename F>
    Entity<T> insert_entity(Slot<T> slot, F&& build);

    // Runs `f(T&, Context<T>&)` with the entity's state leased out of the map.
    template <typename T, typename F>
    decltype(auto) update_entity(Entity<T> const& entity, F&& f);
    template <typename T>
    T const& read_entity(Entity<T> const& entity);
    // The erased core of every entity update; `type_name` names the state in the stop message.
    void update_entity_erased(EntityId id, std::string_view type_name, FunctionRef<void(AnyBox&, App&)> callback);

    // Calls `f(Entity<W>, App&)` after each notification of `entity`, while it lives.
    template <typename W, typename F>
    Subscription observe(Entity<W> const& entity, F f);
    // Calls `f(Entity<E>, Ev const&, App&)` for each event of type Ev that `entity` emits.
    template <typename Ev, typename E, typename F>
    Subscription subscribe(Entity<E> const& entity, F f);
    // Calls `f(T&, App&)` once when `entity` is released.
    template <typename T, typename F>
    Subscription observe_release(Entity<T> const& entity, F f);
    // Calls `f(T&, WindowBase*, Context<T>&)` for every new entity of type T.
    template <typename T, typename F>
    Subscription observe_new(F f);

    Subscription new_observer(EntityId id, ObserverCallback callback);
    Subscription new_subscription(EntityId id, EventSubscriber subscriber);
    Subscription new_release_callback(EntityId id, Callback<void(AnyBox&, App&)> callback);

    EntityMap& entities() { return entities_; }

    // ---- globals ----------------------------------------------------------------------------

    template <typename G>
    void set_global(G value)
    {
        TypeId const type = TypeId::of<G>();
        push_effect(effect::NotifyGlobal{type});
        globals_.insert_or_assign(type, AnyBox::make<G>(std::move(value)));
    }
    template <typename G>
    G const& global() const
    {
        auto it = globals_.find(TypeId::of<G>());
        if (it == globals_.end()) {
            util::fatal(fmt::format("no state of type {} exists", type_name<G>()));
        }
        return it->second.template as<G>();
    }
    template <typename G>
    G& global_mut()
    {
        push_effect(effect::NotifyGlobal{TypeId::of<G>()});
        return const_cast<G&>(global<G>());
    }
    template <typename G>
    G& default_global()
    {
        TypeId const type = TypeId::of<G>();
        push_effect(effect::NotifyGlobal{type});
        auto it = globals_.find(type);
        if (it == globals_.end()) {
            it = globals_.emplace(type, AnyBox::make<G>()).first;
        }
        return it->second.template as<G>();
    }
    template <typename G>
    bool has_global() const
    {
        return globals_.contains(TypeId::of<G>());
    }
    template <typename G>
    G const* try_global() const
    {
        auto it = globals_.find(TypeId::of<G>());
        return it == globals_.end() ? nullptr : &it->second.template as<G>();
    }
    template <typename G>
    GlobalLease<G> lease_global()
    {
        auto it = globals_.find(TypeId::of<G>());
        if (it == globals_.end()) {
            util::fatal(fmt::format("no global registered of type {}", type_name<G>()));
        }
        GlobalLease<G> lease(std::move(it->second));
        globals_.erase(it);
        return lease;
    }
    template <typename G>
    void end_global_lease(GlobalLease<G> lease)
    {
        push_effect(effect::NotifyGlobal{TypeId::of<G>()});
        globals_.insert_or_assign(TypeId::of<G>(), std::move(lease).take());
    }
    // Takes the global out, runs `f(G&, App&)`, puts it back (notifying its observers).
    template <typename G, typename F>
    decltype(auto) update_global(F&& f)
    {
        return update([&](App& app) -> decltype(auto) {
            auto lease = app.lease_global<G>();
            detail::Returned<std::invoke_result_t<F&, G&, App&>> result;
            result.fill([&]() -> decltype(auto) { return f(*lease, app); });
            app.end_global_lease<G>(std::move(lease));
            return result.take();
        });
    }
    // Calls `f(App&)` after each notification of the global of type G.
    template <typename G, typename F>
    Subscription observe_global(F f)
    {
        return new_global_observer(TypeId::of<G>(), [f = std::move(f)](App& app) mutable {
            f(app);
            return true;
        });
    }
    Subscription new_global_observer(TypeId type, ObserverCallback callback);

    // ---- executors and tasks -----------------------------------------------------------------

    BackgroundExecutor const& background_executor() const { return background_executor_; }
    ForegroundExecutor const& foreground_executor() const { return foreground_executor_; }
    AsyncApp to_async() const;
    // Runs the task that `f(AsyncApp)` makes on the main thread.
    template <typename F>
    auto spawn(F f, std::source_location location = std::source_location::current());
    SpawnParts prepare_spawn(std::source_location location);

    // ---- actions ----------------------------------------------------------------------------

    // Sends the action to the active window, or, without one, to the global listeners.
    void dispatch_action(Action const& action, std::source_location location = std::source_location::current());
    bool is_action_available(Action const& action);
    // Registers a global listener for actions of type A, called as f(A const&, App&) in the bubble
    // phase.
    template <typename A, typename F>
    void on_action(F f)
    {
        app_action_listeners_[TypeId::of<A>()].push_back(
            [f = std::move(f)](Action const& action, DispatchPhase phase, App& app) mutable {
                if (in_bubble_phase(phase)) {
                    f(static_cast<A const&>(action), app);
                }
            });
    }
    std::unordered_map<TypeId, std::vector<ActionListener>>& app_action_listeners() { return app_action_listeners_; }
    // Calls the global listeners of the action's type in one phase: capture oldest first, bubble
    // newest first, stopping when one clears propagation. With `handled_unless_propagated` each
    // listener handles the action unless it lets it propagate. Listeners registered meanwhile are
    // kept after the existing ones.
    void run_global_action_listeners(Action const& action, DispatchPhase phase, bool handled_unless_propagated);
    // Clears the half-typed multi-keystroke input of every window.
    void clear_pending_keystrokes();

    // ---- key bindings -----------------------------------------------------------------------

    using KeystrokeCallback = Callback<bool(KeystrokeEvent const&, Window&, App&)>;
    // Adds bindings to the keymap (later ones win at equal context depth); every window redraws.
    void bind_keys(std::vector<KeyBinding> bindings);
    std::shared_ptr<KeymapCell> const& keymap() const { return keymap_; }
    std::shared_ptr<ActionRegistry const> const& action_registry() const { return action_registry_; }
    // Sees every keystroke before bindings and listeners; clearing propagation stops it there.
    Subscription intercept_keystrokes(KeystrokeCallback interceptor);
    // Sees keystrokes a binding handled or nothing stopped.
    Subscription observe_keystrokes(KeystrokeCallback observer);
    SubscriberSet<NoKey, KeystrokeCallback, NoKeyHash>& keystroke_interceptors() { return keystroke_interceptors_; }
    SubscriberSet<NoKey, KeystrokeCallback, NoKeyHash>& keystroke_observers() { return keystroke_observers_; }
    bool propagating() const { return propagating_; }
    void stop_propagation() { propagating_ = false; }
    void propagate() { propagating_ = true; }

    // ---- focus ------------------------------------------------------------------------------

    FocusHandle focus_handle();
    std::shared_ptr<FocusMap> const& focus_map() const { return focus_map_; }

    // ---- windows ----------------------------------------------------------------------------

    using WindowBuilder = Callback<std::unique_ptr<WindowBase>(AnyWindowHandle, App&)>;
    // Adds a window: `build` makes it with its new handle (the window layer's open_window uses it).
    AnyWindowHandle add_window(TypeId root_type, WindowBuilder build);
    // The same for a window whose making can fail: on failure the handle is given up again and
    // the error returned.
    using FallibleWindowBuilder = Callback<util::Result<std::unique_ptr<WindowBase>>(AnyWindowHandle, App&)>;
    util::Result<AnyWindowHandle> try_add_window(TypeId root_type, FallibleWindowBuilder build);
    // The erased core of every window update: the window is taken out for `callback`, which gets
    // null when the window does not exist or is already out for an update further up (and once
    // more with null when the window was closed for good meanwhile).
    void update_window_erased(WindowId id, FunctionRef<void(WindowBase*, App&)> callback);
    // Runs `f(W&, App&)` in an update of the window; fails with "window not found".
    template <typename W = Window, typename F>
    auto update_window_id(WindowId id, F&& f) -> util::Result<std::invoke_result_t<F&, W&, App&>>;
    // The open windows, in slot order (one out for an update included).
    std::vector<AnyWindowHandle> windows() const;
    // Records the window an entity belongs to, unless it has one.
    void ensure_window(EntityId entity, WindowId window);
    std::optional<WindowId> entity_window(EntityId entity) const;
    // The window whose update is innermost, if any.
    std::optional<WindowId> current_window() const;
    // Records what a window's last frame read, with its invalidator, so that notifications of
    // those entities make it draw again.
    void record_window_frame(WindowId window, WindowInvalidator const& invalidator,
                             std::unordered_set<EntityId> entities);
    // Calls `f(App&, WindowId)` after each window has closed.
    Subscription on_window_closed(Callback<void(App&, WindowId)> f);
    void set_quit_on_last_window_closed(bool quit) { quit_on_last_window_closed_ = quit; }

    // ---- drags ------------------------------------------------------------------------------

    // The drag the application's own elements carry, if any.
    std::optional<AnyDrag> active_drag;
    // Hands the active drag to the platform's drag operation, from `window`.
    void begin_platform_drag(WindowId window);
    // Ends the platform drag of `window` (and the active drag with it).
    void end_platform_drag(WindowId window);
    // Takes the platform's drag back into the active drag when it came from `window`.
    bool restore_platform_drag(WindowId window);
    // Gives a drag taken back from `window` to the platform again.
    bool hand_restored_drag_to_platform(WindowId window);
    std::optional<PlatformDrag> const& platform_drag() const { return platform_drag_; }

    // ---- displays, lifecycle, platform notices ----------------------------------------------

    void displays_changed(std::source_location location = std::source_location::current());
    std::shared_ptr<PlatformDisplay> find_display(DisplayId id);
    std::unordered_map<DisplayId, DisplayState> const& known_displays() const { return known_displays_; }
    Subscription observe_displays(Callback<bool(DisplayEvent const&, App&)> f);

    // Registers a quit handler: its task runs at shut-down, which waits for it at most 200 ms.
    Subscription on_app_quit(QuitHandler handler);
    // Runs the quit handlers and releases the windows.
    void shutdown();
    bool quitting() const { return quitting_; }

    // The keyboard layout and its key-equivalent mapper, read from the platform when the
    // application starts and again on every layout change, before the observers hear of it.
    // Bindings loaded with key equivalents take this mapper (`KeyBinding::load`); bindings the
    // program makes itself (`KeyBinding::make`) stay as written.
    PlatformKeyboardLayout const& keyboard_layout() const { return *keyboard_layout_; }
    std::shared_ptr<PlatformKeyboardMapper> const& keyboard_mapper() const { return keyboard_mapper_; }
    Subscription on_keyboard_layout_change(ObserverCallback f);
    Subscription on_thermal_state_change(ObserverCallback f);
    Subscription on_application_active_change(ObserverCallback f);
    Subscription on_system_sleep(ObserverCallback f);
    Subscription on_system_wake(ObserverCallback f);
    // Hears every input event a window is given (keys, pointer, wheel, touch) before it is
    // dispatched: for what follows whether the writer is at work at all, not what they aimed at.
    Subscription on_input(ObserverCallback f);
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash>& input_observers() { return input_observers_; }
    bool is_active() const { return active_; }

    Platform& platform() { return *platform_; }
    // The text system every window shapes through, over the platform's; none when the platform
    // has none.
    std::shared_ptr<TextSystem> const& text_system() const { return text_system_; }
    std::shared_ptr<AssetSource> const& asset_source() const { return asset_source_; }
    void set_asset_source(std::shared_ptr<AssetSource> source) { asset_source_ = std::move(source); }
    std::shared_ptr<HttpClient> const& http_client() const { return http_client_; }
    // Plugs in the client that framework loads (remote images) fetch with.
    void set_http_client(std::shared_ptr<HttpClient> client) { http_client_ = std::move(client); }
    std::weak_ptr<AppCell> const& self_handle() const { return self_handle_; }
    Instant construction_time() const { return construction_time_; }

    // Application-wide switches read by views.
    bool reduced_motion = false;
    CursorHiding cursor_hiding = CursorHiding::WhenTyping;

private:
    friend class AppCell;
    template <typename T>
    friend class Context;

    App(std::shared_ptr<Platform> platform, std::shared_ptr<AssetSource> asset_source,
        std::shared_ptr<HttpClient> http_client);

    static bool in_bubble_phase(DispatchPhase phase);
    static void log_window_not_found(std::source_location const& location);
    void register_platform_callbacks();
    void read_keyboard_layout();
    static bool deliver_quit(std::weak_ptr<AppCell> const& weak);
    void flush_effects();
    void release_dropped_entities();
    void release_dropped_focus_handles();
    void apply_effect(Effect effect);
    void window_pass();
    void remove_window(WindowId id, std::unique_ptr<WindowBase> window);
    void notify_observers(SubscriberSet<NoKey, ObserverCallback, NoKeyHash>& set);

    struct WindowSlot {
        std::uint32_t generation = 0;
        bool occupied = false;
        std::uint32_t next_free = 0;
        std::unique_ptr<WindowBase> window;
    };
    WindowSlot* window_slot(WindowId id);

    // Declaration order is release order.
    std::weak_ptr<AppCell> self_handle_;
    std::shared_ptr<Platform> platform_;
    BackgroundExecutor background_executor_;
    ForegroundExecutor foreground_executor_;
    EntityMap entities_;
    SubscriberSet<TypeId, Callback<void(AnyEntity const&, WindowBase*, App&)>> creation_observers_;
    std::vector<WindowSlot> window_slots_;
    std::uint32_t window_free_head_ = UINT32_MAX;
    std::unordered_map<WindowId, AnyWindowHandle> window_handles_;
    std::shared_ptr<FocusMap> focus_map_;
    std::unordered_map<TypeId, std::vector<ActionListener>> app_action_listeners_;
    std::shared_ptr<ActionRegistry const> action_registry_;
    std::shared_ptr<KeymapCell> keymap_;
    SubscriberSet<NoKey, KeystrokeCallback, NoKeyHash> keystroke_interceptors_;
    SubscriberSet<NoKey, KeystrokeCallback, NoKeyHash> keystroke_observers_;
    std::deque<Effect> effect_queue_;
    SubscriberSet<EntityId, ObserverCallback> entity_observers_;
    SubscriberSet<EntityId, EventSubscriber> event_subscribers_;
    std::unique_ptr<PlatformKeyboardLayout> keyboard_layout_;
    std::shared_ptr<PlatformKeyboardMapper> keyboard_mapper_;
    std::shared_ptr<TextSystem> text_system_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> keyboard_layout_observers_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> thermal_state_observers_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> active_change_observers_;
    SubscriberSet<NoKey, Callback<bool(DisplayEvent const&, App&)>, NoKeyHash> display_observers_;
    std::unordered_map<DisplayId, DisplayState> known_displays_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> sleep_observers_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> wake_observers_;
    SubscriberSet<NoKey, ObserverCallback, NoKeyHash> input_observers_;
    SubscriberSet<EntityId, Callback<void(AnyBox&, App&)>> release_callbacks_;
    SubscriberSet<TypeId, ObserverCallback> global_observers_;
    SubscriberSet<NoKey, QuitHandler, NoKeyHash> quit_handlers_;
    SubscriberSet<NoKey, Callback<void(App&, WindowId)>, NoKeyHash> window_closed_observers_;
    std::unordered_map<TypeId, AnyBox> globals_;
    std::shared_ptr<AssetSource> asset_source_;
    std::shared_ptr<HttpClient> http_client_;
    std::unordered_set<EntityId> notified_entities_;
    std::unordered_set<TypeId> notified_globals_;
    std::unordered_map<EntityId, std::unordered_map<WindowId, WindowInvalidator>> window_invalidators_;
    std::unordered_map<WindowId, std::unordered_set<EntityId>> window_entities_;
    std::unordered_map<EntityId, WindowId> entity_windows_;
    std::vector<WindowId> window_update_stack_;
    std::optional<PlatformDrag> platform_drag_;
    std::size_t pending_update_depth_ = 0;
    Instant construction_time_;
    bool propagating_ = true;
    bool quitting_ = false;
    bool quit_on_last_window_closed_ = false;
    bool active_ = false;
};

// The shared cell that holds the `App`. Start-up holds the strong reference; callbacks, tasks and
// asynchronous handles hold weak ones and do nothing once the application is gone. A mutable use
// that overlaps another stops the program with "already borrowed: BorrowMutError".
class AppCell {
public:
    class Borrow {
    public:
        explicit Borrow(AppCell& cell) : cell_(&cell) { cell.borrowed_ = true; }
        Borrow(Borrow&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
        Borrow& operator=(Borrow&&) = delete;
        ~Borrow()
        {
            if (cell_) {
                cell_->release_borrow();
            }
        }
        App& operator*() const { return cell_->app_; }
        App* operator->() const { return &cell_->app_; }

    private:
        AppCell* cell_;
    };

    AppCell(std::shared_ptr<Platform> platform, std::shared_ptr<AssetSource> asset_source,
            std::shared_ptr<HttpClient> http_client)
        : app_(std::move(platform), std::move(asset_source), std::move(http_client))
    {
    }

    Borrow borrow_mut()
    {
        if (borrowed_) {
            util::fatal("already borrowed: BorrowMutError");
        }
        return Borrow(*this);
    }
    std::optional<Borrow> try_borrow_mut()
    {
        if (borrowed_) {
            return std::nullopt;
        }
        return Borrow(*this);
    }
    bool is_borrowed() const { return borrowed_; }

private:
    friend class App;
    void release_borrow();

    App app_;
    bool borrowed_ = false;
    // A quit notice that found the application busy, delivered once the borrow ends.
    bool quit_pending_ = false;
};

}  // namespace vorn

#include "vorn/app/async_app.h"
#include "vorn/app/context.h"
