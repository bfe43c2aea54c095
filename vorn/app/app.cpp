// The application's construction over its platform, the platform's notices, and shut-down.

#include "vorn/app/app.h"

#include <chrono>

#include "util/log.h"
#include "vorn/app/system_window_tabs.h"
#include "vorn/input/action.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keyboard.h"
#include "vorn/input/keymap.h"
#include "vorn/platform/platform.h"
#include "vorn/text/text_system.h"

namespace vorn {

using namespace std::chrono_literals;

namespace {

// The platform's application menu asks and acts through the application, once it is built.
void init_app_menus(Platform& platform, App& app)
{
    // Weak, because the application owns the platform that keeps these callbacks: a strong handle
    // would form a cycle and neither would be released. `self_handle_` must be set before this
    // runs, or the callbacks would find no application.
    std::weak_ptr<AppCell> weak = app.self_handle();
    platform.on_will_open_app_menu([weak] {
        // `cell` is declared before the borrow and so outlives it, which lets the borrow's
        // destructor still reach the cell.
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
        // Asked inside an update, so effects queued while answering are flushed before the borrow
        // ends.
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
    // The members are already built here, since the check needs the dispatcher of
    // `foreground_executor_`. The executors read `platform_`, not the moved-from parameter, which
    // relies on `platform_` being declared before them.
    if (!foreground_executor_.dispatcher()->is_main_thread()) {
        util::fatal("must construct App on main thread");
    }
    construction_time_ = background_executor_.now();
    read_keyboard_layout();
    if (std::shared_ptr<PlatformTextSystem> text = platform_->text_system()) {
        text_system_ = TextSystem::create(std::move(text));
    }
    // Records the displays present at the start, before `new_app` registers the callback for
    // display changes.
    for (auto const& display : platform_->displays()) {
        known_displays_.emplace(display->id(), DisplayState{display->bounds(), display->refresh_interval()});
    }
}

// Defined here because the header only forward-declares types such as `PlatformKeyboardLayout`,
// and a `unique_ptr` needs the complete type to delete it.
App::~App() = default;

// Leaves neither pointer null, which `keyboard_layout()` relies on when it dereferences. The
// constructor and the layout-change callback both call it.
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
    // Comes before the menus and the platform callbacks, which both copy this handle.
    app.self_handle_ = cell;
    init_app_menus(*app.platform_, app);
    {
        // The borrow ends with this scope, so the cell is free again when the callbacks are
        // registered.
        auto borrow = cell->borrow_mut();
        SystemWindowTabController::init(*borrow);
    }
    app.register_platform_callbacks();
    return cell;
}

void App::register_platform_callbacks()
{
    std::weak_ptr<AppCell> weak = self_handle_;
    // Makes a callback for one observer set, named by a member pointer. `(*app).*member` is
    // spelled out because the borrow overloads `*` and `->` but not `->*`.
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
            // Set before the observers run, so that `is_active()` already gives them the new
            // state.
            app->active_ = active;
            app->notify_observers(app->active_change_observers_);
        }
    });
    platform_->on_displays_changed([weak] {
        if (auto cell = weak.lock()) {
            // The temporary borrow lasts to the end of the statement and so covers the whole call.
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
        // With the application gone there is nothing left to shut down, so the notice counts as
        // delivered.
        return true;
    }
    // `borrow_mut` would stop the program here, as a quit may well arrive in the middle of an
    // update.
    auto app = cell->try_borrow_mut();
    if (!app) {
        // A flag, not a count: several notices during one borrow lead to one delivery.
        cell->quit_pending_ = true;
        return false;
    }
    (*app)->shutdown();
    return true;
}

void AppCell::release_borrow()
{
    borrowed_ = false;
    // The exchange clears the flag before posting, so a notice is posted once. If the posted call
    // finds the application busy again, `deliver_quit` sets the flag anew.
    if (std::exchange(quit_pending_, false)) {
        auto const& dispatcher = app_.foreground_executor_.dispatcher();
        dispatcher->dispatch_on_main_thread(
            Runnable::from_fn([weak = app_.self_handle_] { App::deliver_quit(weak); }, dispatcher->now()));
    }
}

void App::notify_observers(SubscriberSet<NoKey, ObserverCallback, NoKeyHash>& set)
{
    auto walked = set;  // the walk works through its own copy, so the set may be replaced meanwhile
    // One update surrounds the whole walk, so effects the callbacks queue are flushed after the
    // last of them, not between them.
    update([&](App& app) { walked.retain(NoKey{}, [&](ObserverCallback& callback) { return callback(app); }); });
}

void App::log_window_not_found(std::source_location const& location)
{
    util::log::error("vorn::app", "{}:{}: window not found", location.file_name(), location.line());
}

Subscription App::on_app_quit(QuitHandler handler) { return quit_handlers_.insert_active(NoKey{}, std::move(handler)); }

void App::shutdown()
{
    std::vector<Task<void>> futures;
    // The handlers run while the windows are still open, and are taken out of the set first. Each
    // only hands back its task here; the wait comes further down.
    for (auto& handler : quit_handlers_.remove(NoKey{})) {
        futures.push_back(handler(*this));
    }
    for (std::uint32_t index = 0; index < window_slots_.size(); ++index) {
        WindowSlot& slot = window_slots_[index];
        // A free slot is already on the free list; adding it again would corrupt the chain.
        if (!slot.occupied) {
            continue;
        }
        slot.occupied = false;
        // The new generation sets the slot apart from ids given out for the window it held.
        slot.generation += 1;
        slot.window.reset();
        // Pushes the slot on the front of the free list. From an empty list with slots 0, 1 and 2
        // occupied, 0 ends the chain, 1 points to 0, 2 to 1, and the head is 2.
        slot.next_free = window_free_head_;
        window_free_head_ = index;
    }
    window_handles_.clear();
    // An empty update, made for its end: finishing it flushes the effects that the handlers and
    // the closing windows queued, before the wait begins.
    update([](App&) {});

    quitting_ = true;
    bool const finished =
        foreground_executor_.scheduler()->block(foreground_executor_.owner(), std::move(futures), 200ms);
    if (!finished) {
        util::log::error("vorn::app", "timed out waiting on app_will_quit");
    }
    // `quitting()` is therefore true only during the wait, not after it.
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

// Unlike the sets above, this one is walked by no callback from `register_platform_callbacks`; it
// is reached through `input_observers()`.
Subscription App::on_input(ObserverCallback f) { return input_observers_.insert_active(NoKey{}, std::move(f)); }

}  // namespace vorn
