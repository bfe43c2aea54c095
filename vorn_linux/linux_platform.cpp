// The Linux platform under X11: its event loop, windows, displays and desktop services.

#include "vorn_linux/linux_platform.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/signalfd.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include "util/fatal.h"
#include "util/log.h"
#include "util/try.h"
#include "vorn/base/runtime.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/platform/url_policy.h"
#include "vorn_linux/clipboard/x11_clipboard.h"
#include "vorn_linux/credentials/secret_service.h"
#include "vorn_linux/dbus.h"
#include "vorn_linux/desktop_appearance.h"
#include "vorn_linux/desktop_requests.h"
#include "vorn_linux/desktop_services.h"
#include "vorn_linux/frame_timers.h"
#include "vorn_linux/input_method/xim_input_method.h"
#include "vorn_linux/keyboard/keyboard_state.h"
#include "vorn_linux/log_targets.h"
#include "vorn_linux/notifications/system_notifications.h"
#include "vorn_linux/desktop_files/process.h"
#include "vorn_linux/window/window_gl.h"
#include "vorn_linux/window/x11_window.h"
#include "vorn_linux/window/x11_window_router.h"
#include "vorn_linux/x11_cursors.h"

namespace vorn_linux {

// Blocks SIGTERM and SIGINT in the calling thread, before any other thread starts, so every thread
// inherits the mask and the signals are read from the signal fd by the loop alone. Platforms may
// overlap (tests make several): the first blocks and the last restores the mask found, so one
// going away neither lets the signals kill a platform still running nor leaves them blocked for
// the programs started after the last one.
struct QuitSignals {
    // Stays negative when no signal fd could be made; the platform then adds nothing to its loop
    // for it.
    int fd = -1;

    QuitSignals()
    {
        sigset_t const signals = quit_set();
        {
            std::lock_guard lock(mask_mutex());
            // With two platforms the count goes 0 to 1, which blocks and saves the mask, then 1 to
            // 2, which touches nothing. Saving again at the second would record the already
            // blocked mask as the one to restore.
            if (holders()++ == 0) {
                pthread_sigmask(SIG_BLOCK, &signals, &previous_mask());
            }
        }
        // Non-blocking lets handle_signal read until nothing is left without hanging the loop;
        // close-on-exec keeps the descriptor out of the programs started from here.
        fd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
        if (fd < 0) {
            util::log::error(log_targets::platform, "no signal fd ({}): SIGTERM and SIGINT are not heard", std::strerror(errno));
        }
    }
    ~QuitSignals()
    {
        if (fd >= 0) {
            close(fd);
        }
        std::lock_guard lock(mask_mutex());
        // The mask is set for the calling thread alone, so the last holder has to go on the thread
        // where the first one was made.
        if (--holders() == 0) {
            pthread_sigmask(SIG_SETMASK, &previous_mask(), nullptr);
        }
    }

private:
    static sigset_t quit_set()
    {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        return signals;
    }
    // The mutex, the count and the saved mask are function statics, one of each for the process,
    // since overlapping platforms must share them.
    static std::mutex& mask_mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static int& holders()
    {
        static int count = 0;
        return count;
    }
    static sigset_t& previous_mask()
    {
        static sigset_t mask;
        return mask;
    }
};

// Without an X server the platform still comes up: the queue, the timers and the signals work, and
// `connection_` stays null, which the methods that need the server have to test.
LinuxPlatform::LinuxPlatform()
    : quit_signals_(std::make_unique<QuitSignals>()),
      dispatcher_(std::make_shared<LinuxDispatcher>()),
      background_(dispatcher_),
      foreground_(dispatcher_),
      credentials_(std::make_shared<SecretServiceCredentials>()),
      notifications_(std::make_unique<SystemNotifications>())
{
    loop_.add(dispatcher_->main_queue_fd(), [this] { dispatcher_->run_main_queue(); });
    dispatcher_->fire_main_timers_in(loop_);
    if (quit_signals_->fd >= 0) {
        loop_.add(quit_signals_->fd, [this] { handle_signal(); });
    }

    int screen_number = 0;
    connection_ = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // failed connection still has to be disconnected to free it.
    if (xcb_connection_has_error(connection_)) {
        util::log::error(log_targets::platform, "no X server answers on DISPLAY={}: the application has no displays",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        xcb_disconnect(connection_);
        connection_ = nullptr;
    } else {
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // The roots can only be walked in order: a DISPLAY ending in .1 gives screen number 1 and
        // takes one step.
        for (int i = 0; i < screen_number && roots.rem; ++i) {
            xcb_screen_next(&roots);
        }
        root_ = roots.data->root;
        // Screen changes come as RandR events; the active window and the work area as root
        // property changes.
        if (auto const* randr = xcb_get_extension_data(connection_, &xcb_randr_id); randr && randr->present) {
            // RandR's event codes are relative to this base; handle_x_events takes zero to mean
            // that there is no RandR.
            randr_event_base_ = randr->first_event;
            xcb_randr_select_input(connection_, root_,
                                   XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                       XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
        }
        keyboard_ = KeyboardState::create(connection_);
        input_method_ = XimConnection::open(connection_, screen_number);
        std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // Each call waits for the server's answer. The atom is created if nobody has named it yet,
        // so a window manager started later uses the same number; a failed request yields 0.
        auto const intern = [this](std::string_view name) {
            auto* atom = xcb_intern_atom_reply(
                connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
            std::uint32_t const found = atom ? atom->atom : 0;
            std::free(atom);
            return found;
        };
        active_window_atom_ = intern("_NET_ACTIVE_WINDOW");
        workarea_atom_ = intern("_NET_WORKAREA");
        current_desktop_atom_ = intern("_NET_CURRENT_DESKTOP");
        requests_ = std::make_unique<DesktopRequests>(connection_, root_);
        cursors_ = std::make_unique<X11Cursors>(connection_, roots.data);
        xcb_flush(connection_);
        // A readable descriptor leads to a read of the socket. The call before each wait passes
        // false and only drains events xcb has already queued, for example while waiting for a
        // reply: those no longer make the descriptor readable, and the loop would sleep on them.
        loop_.add(xcb_get_file_descriptor(connection_), [this] { handle_x_events(true); });
        loop_.add_before_wait([this] {
            handle_x_events(false);
            // Requests written during this turn by code that does not flush its own reach the
            // server before the loop sleeps; they would otherwise wait for the next one that does.
            xcb_flush(connection_);
        });
        read_displays();
    }
    connect_clipboard();

    vorn::Duration const unrated = vorn::unrated_refresh_interval();
    frame_timers_ = std::make_unique<FrameTimers>(
        loop_,
        [this, unrated](vorn::DisplayId display) {
            // The list is searched at each question because read_displays replaces it. A display
            // that has gone, or one with no known rate, gets the unrated interval.
            for (auto const& d : displays_) {
                if (d->id() == display && d->refresh_interval()) {
                    return *d->refresh_interval();
                }
            }
            return unrated;
        },
        [this](vorn::DisplayId display) {
            // The tick comes first, then step_windows takes the windows that are due and runs
            // their callbacks.
            frames_->tick(display);
            step_windows();
        });
    frames_ = std::make_unique<vorn::FrameRegistry>(*frame_timers_);
}

// The members reset here go while the X connection is still open; left to implicit destruction
// they would go after the disconnect below. The frame registry goes before the timers it was
// given.
LinuxPlatform::~LinuxPlatform()
{
    window_router_.reset();
    // Its EGL display is over the X connection.
    window_gl_.reset();
    frames_.reset();
    frame_timers_.reset();
    notifications_.reset();
    clipboard_.reset();
    desktop_appearance_.reset();
    cursors_.reset();
    login_observer_.reset();
    input_method_.reset();
    keyboard_.reset();
    if (connection_) {
        xcb_disconnect(connection_);
    }
}

// Queues the notice for a later run of the main queue instead of calling it in place, so a
// listener does not run in the middle of the code that noticed the change. Background tasks use it
// too, to get back to the main thread.
void LinuxPlatform::post(std::move_only_function<void()> notice)
{
    dispatcher_->dispatch_on_main_thread(vorn::Runnable::from_fn(std::move(notice), dispatcher_->now()));
}

void LinuxPlatform::run(std::move_only_function<void()> on_launched)
{
    // Must be set before ensure_power_observers, which does nothing while the platform is not
    // running; callbacks registered before launch are connected through that call.
    running_ = true;
    activation_.set_running(true);
    // A policy asked for before launch takes effect now.
    apply_activation_policy();
    ensure_power_observers();
    on_launched();
    loop_.run();
    // A quit notice that found the application busy is posted back when the busy update ends:
    // let what the quit queued run before returning.
    for (int turns = 0; turns < 100 && dispatcher_->run_main_queue() > 0; ++turns) {
    }
    running_ = false;
    activation_.set_running(false);
}

// The quit callback runs before the loop is told to stop, so it still finds the loop running. As
// both are posted, quit can be called from inside event handling.
void LinuxPlatform::quit()
{
    post([this] {
        quit_.call();
        loop_.stop();
    });
}

void LinuxPlatform::handle_signal()
{
    signalfd_siginfo info;
    bool quit_asked = false;
    // The descriptor holds one record per pending signal and a read fails once it is empty.
    // SIGTERM and SIGINT together give two log lines but a single quit.
    while (read(quit_signals_->fd, &info, sizeof info) == sizeof info) {
        util::log::info(log_targets::platform, "{} received: quitting", info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM");
        quit_asked = true;
    }
    // A handler set in `quit_signal_` replaces the plain quit, so ending the loop is then up to
    // that handler.
    if (quit_asked && quit_signal_) {
        post([this] { quit_signal_(); });
    } else if (quit_asked) {
        quit();
    }
}


void LinuxPlatform::restart(std::optional<std::filesystem::path> binary, std::vector<std::string> arguments)
{
    std::filesystem::path program;
    if (binary) {
        program = *binary;
    } else {
        // The link names the running executable. With no path there is nothing to start again, so
        // this ends the process instead of quitting without a successor.
        std::error_code error;
        program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            util::fatal("cannot tell the path of the running program to restart it");
        }
    }
    // The new instance starts once this process has gone. The script takes every value as an
    // argument, never as text to interpret.
    std::vector<std::string> argv{"/bin/sh", "-c",
                                  "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; shift; exec \"$@\"",
                                  "orlith-restart", std::to_string(getpid()), program.string()};
    // The name before the pid becomes $0 and the pid $1, which kill -0 only probes. For pid 42,
    // program /opt/app and argument -n, the shift drops 42 and exec runs /opt/app -n.
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto pid = spawn_program(argv);
    if (!pid) {
        // If the script cannot be started the application keeps running, as quitting now would
        // leave nothing in its place.
        util::log::error(log_targets::platform, "failed to spawn restart script: {}", pid.error().chain_text());
        return;
    }
    // The script is already waiting for this pid to disappear, so the restart completes only when
    // the process really ends.
    quit();
}

// ---- X events and displays -------------------------------------------------------------------

void LinuxPlatform::handle_x_events(bool read_socket)
{
    // The call before each wait goes on after the connection has broken; without this test each
    // turn would log the break and post a quit again.
    if (x_broken_) {
        return;
    }
    // The flags collect over the whole batch, so ten screen events in one turn cause one reading
    // of the displays and one notice.
    bool displays_changed = false;
    bool active_changed = false;
    bool layout_changed = false;
    // The socket is read once, when the queue runs dry: a read takes all it holds that fits xcb's
    // buffer, so a second would only find it empty, and what is left or comes later keeps the
    // descriptor readable for the next turn.
    auto const next_event = [&]() -> xcb_generic_event_t* {
        xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_);
        if (!event && read_socket) {
            read_socket = false;
            event = xcb_poll_for_event(connection_);
        }
        return event;
    };
    while (xcb_generic_event_t* event = next_event()) {
        // The high bit marks events sent by another client with SendEvent. Masking it off lets
        // 0xa1 be handled as 0x21, a client message.
        std::uint8_t type = event->response_type & 0x7f;
        // The input method is asked first, so key events it takes for composing do not also reach
        // the windows. An event it takes skips the end of the loop body and has to be freed here.
        if (input_method_ && input_method_->filter_event(event)) {
            std::free(event);
            continue;
        }
        if (randr_event_base_ && (type == randr_event_base_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                                  type == randr_event_base_ + XCB_RANDR_NOTIFY)) {
            displays_changed = true;
        } else if (type == XCB_PROPERTY_NOTIFY &&
                   reinterpret_cast<xcb_property_notify_event_t*>(event)->window == root_) {
            auto atom = reinterpret_cast<xcb_property_notify_event_t*>(event)->atom;
            active_changed |= atom == active_window_atom_;
            // Zero is what interning leaves on failure, so it must not count as a match. A change
            // of desktop counts as a display change because the work area can differ between
            // desktops.
            displays_changed |= atom != 0 && (atom == workarea_atom_ || atom == current_desktop_atom_);
        } else if (keyboard_ && keyboard_->is_xkb_event(type)) {
            // The compound assignment does not short-circuit, so the keyboard handles every XKB
            // event that gets here, even after an earlier one has reported a change.
            layout_changed |= keyboard_->handle_xkb_event(event);
        } else {
            // Without a window manager the focus of our windows is the active state.
            active_changed |= type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT;
            // Motion counts only over the application's own windows; the router is told the
            // result, and the cursor is looked at after the router has run.
            bool pointer_moved = type == XCB_MOTION_NOTIFY &&
                                 own_windows_.contains(reinterpret_cast<xcb_motion_notify_event_t*>(event)->event);
            if (window_router_) {
                window_router_->dispatch(type, event, pointer_moved);
            }
            if (pointer_moved && cursor_.pointer_moved()) {
                apply_cursor();
            }
            if (x_event_handler_) {
                x_event_handler_(type, event);
            }
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        util::log::error(log_targets::platform, "the X connection broke: quitting");
        x_broken_ = true;
        // A broken connection's descriptor stays readable, so leaving it in the loop would wake it
        // without end. The changes collected above are dropped, as there is no server left to ask
        // about them.
        loop_.remove(xcb_get_file_descriptor(connection_));
        quit();
        return;
    }
    if (displays_changed) {
        // The list is renewed before the notice is posted, so a listener that asks for the
        // displays gets the new ones.
        read_displays();
        post([this] { displays_changed_.call(); });
    }
    if (active_changed) {
        update_active_state();
    }
    if (layout_changed) {
        post([this] { keyboard_layout_changed_.call(); });
    }
}

void LinuxPlatform::update_active_state()
{
    if (!connection_) {
        return;
    }
    auto* r = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, root_, active_window_atom_, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::uint32_t active_window = 0;
    // A property that is not set comes back with type none. One that is set but names window 0
    // still counts as announced, so the keyboard focus is not consulted then.
    bool const announced = r && r->type != XCB_NONE;
    // One window id is 4 bytes; with any other length the active window stays 0.
    if (r && xcb_get_property_value_length(r) == 4) {
        active_window = *static_cast<std::uint32_t*>(xcb_get_property_value(r));
    }
    std::free(r);
    if (!announced) {
        // No window manager names the active window: the application is active while the keyboard
        // is in one of its windows (else it would count as left from the start).
        auto* focus = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        active_window = focus ? focus->focus : 0;
        std::free(focus);
    }
    bool active = own_windows_.contains(active_window);
    // Only a real change is told. The notice carries its own copy of the value, so two quick
    // changes arrive as two notices with their own values, in place of the latest one twice.
    if (active != active_) {
        active_ = active;
        post([this, active] { active_changed_.call(active); });
    }
}

void LinuxPlatform::read_displays()
{
    // Each reading makes new display objects. Callers that still hold an old one through its
    // shared pointer keep it alive, but it is no longer in the list.
    displays_.clear();
    if (!connection_) {
        return;
    }
    for (auto& info : read_monitors(connection_, root_)) {
        displays_.push_back(std::make_shared<LinuxDisplay>(std::move(info)));
    }
}

std::vector<std::shared_ptr<vorn::PlatformDisplay>> LinuxPlatform::displays()
{
    return {displays_.begin(), displays_.end()};
}

std::shared_ptr<vorn::PlatformDisplay> LinuxPlatform::primary_display()
{
    // The primary monitor is listed first; a desktop that names none makes the first one primary.
    return displays_.empty() ? nullptr : displays_.front();
}

// ---- keyboard ------------------------------------------------------------------------------

std::unique_ptr<vorn::PlatformKeyboardLayout> LinuxPlatform::keyboard_layout()
{
    // Without a keyboard state, as when no X server answered, callers still get an object: a
    // layout with an empty id and name here, a mapper without equivalents below.
    if (!keyboard_) {
        return std::make_unique<vorn::KeyboardLayoutSnapshot>("", "");
    }
    return keyboard_->keyboard_layout();
}

std::shared_ptr<vorn::PlatformKeyboardMapper> LinuxPlatform::keyboard_mapper()
{
    if (!keyboard_) {
        return std::make_shared<vorn::KeyEquivalentMapper>(std::nullopt);
    }
    return keyboard_->keyboard_mapper();
}

// ---- menus -----------------------------------------------------------------------------------

void LinuxPlatform::set_menus(std::vector<vorn::Menu> menus)
{
    // The model has to be built first, because the loop below moves the menus out.
    menu_model_ = menu_bar_.build(menus);
    util::log::info(log_targets::platform, "the desktop has no global menu bar: {} menus kept for the application's own use",
                    menu_model_.size());
    std::vector<vorn::OwnedMenu> owned;
    for (auto& menu : menus) {
        owned.push_back(std::move(menu).owned());
    }
    menus_ = std::move(owned);
}

std::optional<std::vector<vorn::OwnedMenu>> LinuxPlatform::get_menus() { return menus_; }

void LinuxPlatform::set_dock_menu(std::vector<vorn::MenuItem> items)
{
    dock_menu_model_ = menu_bar_.build_items(items);
    util::log::info(log_targets::platform, "the desktop has no dock menu: {} items kept for the application's own use",
                    dock_menu_model_.size());
}

void LinuxPlatform::perform_menu_item(std::int64_t tag)
{
    // A tag the current menu bar does not know is ignored here, and validate_menu_item calls it
    // invalid.
    if (auto action = menu_bar_.action_for_tag(tag)) {
        menu_command_.call(*action);
    }
}

bool LinuxPlatform::validate_menu_item(std::int64_t tag)
{
    auto action = menu_bar_.action_for_tag(tag);
    if (!action) {
        return false;
    }
    // When the slot gives no answer the item counts as not valid.
    return validate_menu_command_.call(*action).value_or(false);
}

// ---- observers -------------------------------------------------------------------------------

void LinuxPlatform::on_thermal_state_change(std::move_only_function<void()>)
{
    // The thermal state never changes here (always nominal): the callback would never run.
}

void LinuxPlatform::on_system_sleep(std::move_only_function<void()> callback)
{
    will_sleep_.set(std::move(callback));
    ensure_power_observers();
}

void LinuxPlatform::on_system_wake(std::move_only_function<void()> callback)
{
    did_wake_.set(std::move(callback));
    ensure_power_observers();
}

void LinuxPlatform::ensure_power_observers()
{
    // Added once, at launch or at the first registration after it, and only when someone listens.
    if (power_observers_registered_ || !running_ || (will_sleep_.empty() && did_wake_.empty())) {
        return;
    }
    // Set before connecting, so a failed attempt is not repeated at the next registration.
    power_observers_registered_ = true;
    login_observer_ = LoginObserver::connect([this](bool going_to_sleep) {
        // The bus is processed within the loop's turn; sleep and wake are posted so that the
        // callbacks run from the main queue like the other notices.
        if (going_to_sleep) {
            post([this] { will_sleep_.call(); });
        } else {
            post([this] { did_wake_.call(); });
        }
    });
    if (login_observer_) {
        loop_.add(login_observer_->fd(), [this] { login_observer_->process(); });
        // As with the desktop's appearance: only the call that set up the match can have left
        // messages the fd no longer announces, and nothing calls on this bus after it.
        login_observer_->process();
    }
}

// ---- frames ----------------------------------------------------------------------------------

void LinuxPlatform::set_request_frame(WindowKey window, std::move_only_function<void()> callback)
{
    // The first request for a window creates its slot. Later ones replace the callback inside the
    // same slot, so a slot step_windows is holding stays the window's own.
    auto& slot = request_frame_[window];
    if (!slot) {
        slot = std::make_shared<vorn::CallbackSlot<void()>>();
    }
    slot->set(std::move(callback));
}

void LinuxPlatform::start_frames(WindowKey window, vorn::DisplayId display) { frames_->start(window, display); }

void LinuxPlatform::stop_frames(WindowKey window) { frames_->stop(window); }

void LinuxPlatform::forget_window(WindowKey window)
{
    // Stopped first so the registry no longer schedules a window whose callback is gone.
    frames_->stop(window);
    request_frame_.erase(window);
}

void LinuxPlatform::step_windows()
{
    for (WindowKey window : frames_->take_due()) {
        auto it = request_frame_.find(window);
        // An earlier callback in this same pass may have forgotten a window that was already taken
        // as due, so a missing entry is normal here.
        if (it == request_frame_.end()) {
            continue;
        }
        // Held for the call: the callback may forget its own window.
        auto slot = it->second;
        slot->call_keeping_running();
    }
}

// ---- windows -------------------------------------------------------------------------------------

util::Result<WindowGl*> LinuxPlatform::window_gl()
{
    // Made when the first window needs it and kept from then on. A failure leaves the member
    // empty, so the next call tries again.
    if (!window_gl_) {
        if (!connection_) {
            return util::fail("no X server to open windows on");
        }
        auto gl = WindowGl::create(connection_);
        ORLITH_TRY(gl);
        window_gl_ = std::move(*gl);
    }
    return window_gl_.get();
}

X11WindowRouter& LinuxPlatform::window_router()
{
    // Built on first use; until then the event loop and appearance_changed find no router and skip
    // the windows.
    if (!window_router_) {
        window_router_ = std::make_unique<X11WindowRouter>(connection_);
    }
    return *window_router_;
}

void LinuxPlatform::appearance_changed()
{
    // The application's listener runs before the windows are told, so what it updates is in place
    // when they react.
    appearance_changed_.call();
    if (window_router_) {
        window_router_->for_each([](X11Window& window) { window.appearance_changed(); });
    }
}

// ---- URLs and files --------------------------------------------------------------------------

void LinuxPlatform::open_url(std::string_view url, std::span<std::string_view const> allowed_schemes)
{
    if (!vorn::url_allowed(url, allowed_schemes)) {
        // The URL itself is not logged: it may carry a token.
        auto scheme = vorn::url_scheme(url);
        // Only chooses the message. With https allowed, an https URL holding a space was refused
        // for its characters, while a file URL was refused for its scheme. A URL without a scheme
        // takes the second message with an empty name.
        bool scheme_allowed = scheme && std::find(allowed_schemes.begin(), allowed_schemes.end(), *scheme) !=
                                            allowed_schemes.end();
        if (scheme_allowed) {
            util::log::error(log_targets::platform, "refused to open a {} URL holding spaces or control characters", *scheme);
        } else {
            util::log::error(log_targets::platform, "refused to open a URL of the scheme \"{}\": not allowed here",
                             scheme.value_or(""));
        }
        return;
    }
    if (auto opened = run_xdg_open(url); !opened) {
        util::log::error(log_targets::platform, "invoking xdg-open: {}", opened.error().chain_text());
    }
}

void LinuxPlatform::deliver_open_urls(std::vector<std::string> urls)
{
    // The lambda is mutable because the list is moved out of its capture when it runs.
    post([this, urls = std::move(urls)]() mutable {
        // Links that arrive before anyone listens are dropped, not queued.
        open_urls_.call(std::move(urls));
    });
}

namespace {

// A panel the portal could not show, with nothing of the application's own to show instead.
template <typename T>
util::Result<T> fallback_failure(util::Result<T> chosen)
{
    return util::with_context(std::move(chosen), "no file chooser: the desktop portal did not answer and no panel of the window's own is installed");
}

}  // namespace

// Returns the receiving end at once and asks the portal on a background thread, since the user may
// take any time to choose. The sender is moved along exactly one path, so the prompt gets one
// answer: from here, or from the panel the application draws.
vorn::PathsPrompt LinuxPlatform::prompt_for_paths(vorn::OpenPanelOptions options)
{
    auto [sender, receiver] = vorn::oneshot<util::Result<std::optional<std::vector<std::filesystem::path>>>>();
    dispatcher_->dispatch(vorn::Runnable::from_fn(
                              [this, options = std::move(options), sender = std::move(sender)]() mutable {
                                  auto chosen = choose_paths(options);
                                  // A result from the portal is sent as it is, and so is a failure
                                  // when no panels are installed. The flag is atomic because this
                                  // runs off the main thread, where `fallback_panels_` itself must
                                  // not be touched.
                                  if (chosen || !has_fallback_panels_.load()) {
                                      sender.send(fallback_failure(std::move(chosen)));
                                      return;
                                  }
                                  util::log::info(log_targets::platform, "{}; drawing the file panel in the window",
                                                  chosen.error().chain_text());
                                  // The panel is drawn in the window, so the options and the
                                  // sender go back to the main thread with it.
                                  post([this, options = std::move(options), sender = std::move(sender)]() mutable {
                                      fallback_panels_.open(std::move(options), std::move(sender));
                                  });
                              },
                              dispatcher_->now()),
                          vorn::Priority::Medium);
    return std::move(receiver);
}

// Takes the same route as prompt_for_paths, with the directory and the suggested name carried
// along for the save panel.
vorn::NewPathPrompt LinuxPlatform::prompt_for_new_path(std::filesystem::path directory,
                                                       std::optional<std::string> suggested_name)
{
    auto [sender, receiver] = vorn::oneshot<util::Result<std::optional<std::filesystem::path>>>();
    dispatcher_->dispatch(
        vorn::Runnable::from_fn(
            [this, directory = std::move(directory), name = std::move(suggested_name), sender = std::move(sender)]() mutable {
                // Both values are only read here, because a failure moves them on to the fallback
                // panel below.
                auto chosen = choose_new_path(directory, name);
                if (chosen || !has_fallback_panels_.load()) {
                    sender.send(fallback_failure(std::move(chosen)));
                    return;
                }
                util::log::info(log_targets::platform, "{}; drawing the file panel in the window", chosen.error().chain_text());
                post([this, directory = std::move(directory), name = std::move(name), sender = std::move(sender)]() mutable {
                    fallback_panels_.save(std::move(directory), std::move(name), std::move(sender));
                });
            },
            dispatcher_->now()),
        vorn::Priority::Medium);
    return std::move(receiver);
}

void LinuxPlatform::set_fallback_file_panels(vorn::FallbackFilePanels panels)
{
    fallback_panels_ = std::move(panels);
    // Stored after the panels are in place, so a background task that sees true posts to panels
    // already set. Both functions are needed: with only `open` given the flag stays false and
    // either prompt reports the portal's failure.
    has_fallback_panels_.store(fallback_panels_.open && fallback_panels_.save);
}

void LinuxPlatform::reveal_path(std::filesystem::path path)
{
    // Runs in the background so a slow file manager does not hold up the loop. The task captures
    // the path alone and so does not depend on the platform still being there.
    dispatcher_->dispatch(
        vorn::Runnable::from_fn([path = std::move(path)] { reveal_in_file_manager(path); }, dispatcher_->now()),
        vorn::Priority::Medium);
}

void LinuxPlatform::open_with_system(std::filesystem::path path)
{
    dispatcher_->dispatch(vorn::Runnable::from_fn(
                              [path = std::move(path)] {
                                  std::error_code error;
                                  // An absolute path starts with a slash, so a file named -v
                                  // cannot be read as an option. If the current directory cannot
                                  // be told, the path goes on as given.
                                  auto absolute = std::filesystem::absolute(path, error);
                                  auto pid = spawn_program({"xdg-open", (error ? path : absolute).string()});
                                  // With no process there is nothing to wait for. Otherwise the
                                  // wait below collects the finished child, at the cost of one
                                  // background thread until xdg-open ends.
                                  if (!pid) {
                                      util::log::error(log_targets::platform, "invoking xdg-open: {}", pid.error().chain_text());
                                      return;
                                  }
                                  (void)wait_program(*pid);
                              },
                              dispatcher_->now()),
                          vorn::Priority::Medium);
}

}  // namespace vorn_linux
