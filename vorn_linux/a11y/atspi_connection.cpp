// The application's connection to the accessibility bus and the registry.

#include "vorn_linux/a11y/atspi_connection.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include <systemd/sd-bus.h>

#include <fmt/format.h>

#include "util/log.h"
#include "vorn_linux/a11y/atspi_bridge.h"
#include "vorn_linux/a11y/atspi_objects.h"
#include "vorn_linux/bus_error.h"
#include "vorn_linux/bus_held_work.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

namespace {

constexpr char const* registry_name = "org.a11y.atspi.Registry";
constexpr std::uint64_t bus_lookup_timeout_us = 3'000'000;
constexpr char const* controller_path = "/org/a11y/atspi/registry/deviceeventcontroller";
// How long a key waits for the registry's answer: past the registry's own three seconds for a
// listener (after which it stops waiting for one that hangs), so the registry always answers
// first, however loaded the machine; a screen reader that hangs does not take the keyboard.
constexpr std::chrono::milliseconds key_answer_timeout{4000};

// The accessibility bus's address: the environment's when it names one (a session that starts its
// own bus says so there), else the session bus's answer from the bus launcher.
std::optional<std::string> accessibility_bus_address(std::string& why_not)
{
    if (char const* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) {
        return std::string(address);
    }
    sd_bus* session = nullptr;
    if (int r = sd_bus_open_user(&session); r < 0) {
        why_not = fmt::format("no session bus: {}", std::strerror(-r));
        return std::nullopt;
    }
    sd_bus_set_method_call_timeout(session, bus_lookup_timeout_us);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_call_method(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", &error,
                               &reply, "");
    std::optional<std::string> address;
    char const* text = nullptr;
    if (r >= 0 && sd_bus_message_read(reply, "s", &text) >= 0 && text && *text) {
        address = std::string(text);
    } else {
        why_not = r < 0 ? bus_error_text(r, &error) : "the bus launcher gave no address";
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(session);
    return address;
}

std::string program_name()
{
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::shared_ptr<AtspiConnection> AtspiConnection::connect()
{
    static std::atomic<bool> logged = false;
    auto say_why = [](std::string const& why) {
        if (!logged.exchange(true)) {
            util::log::info(log_targets::a11y, "no accessibility bus ({}): assistive technology does not see the windows", why);
        }
    };
    std::string why_not;
    std::optional<std::string> address = accessibility_bus_address(why_not);
    if (!address) {
        say_why(why_not);
        return nullptr;
    }
    sd_bus* bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0) {
        r = sd_bus_set_address(bus, address->c_str());
    }
    if (r >= 0) {
        r = sd_bus_set_bus_client(bus, 1);
    }
    if (r >= 0) {
        r = sd_bus_start(bus);
    }
    char const* unique = nullptr;
    if (r >= 0) {
        r = sd_bus_get_unique_name(bus, &unique);
    }
    if (r < 0) {
        say_why(fmt::format("{}: {}", *address, std::strerror(-r)));
        sd_bus_flush_close_unref(bus);
        return nullptr;
    }
    std::shared_ptr<AtspiConnection> connection(new AtspiConnection());
    connection->bus_ = bus;
    connection->unique_name_ = unique;
    connection->name_ = program_name();
    connection->serve();
    connection->watch_registry();
    connection->watch_keystroke_listeners();
    return connection;
}

AtspiConnection::~AtspiConnection()
{
    for (sd_bus_slot* slot : slots_) {
        sd_bus_slot_unref(slot);
    }
    sd_bus_flush_close_unref(bus_);
}

int AtspiConnection::fd() const { return sd_bus_get_fd(bus_); }

void AtspiConnection::process()
{
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

void AtspiConnection::process_held()
{
    if (bus_holds_work(bus_)) {
        process();
    }
}

void AtspiConnection::serve()
{
    atspi::serve_objects(bus_, *this, slots_);
    // The registry lists this application on the desktop once it is embedded; its answer names
    // the desktop, the application's parent.
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_call_method_async(
        bus_, &slot, registry_name, "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Socket", "Embed",
        [](sd_bus_message* reply, void* self_pointer, sd_bus_error*) -> int {
            auto* self = static_cast<AtspiConnection*>(self_pointer);
            char const *name = nullptr, *path = nullptr;
            if (sd_bus_message_is_method_error(reply, nullptr)) {
                util::log::info(log_targets::a11y, "the accessibility registry did not take the application: {}",
                                sd_bus_message_get_error(reply)->message);
            } else if (sd_bus_message_read(reply, "(so)", &name, &path) >= 0) {
                self->desktop_name_ = name;
                self->desktop_path_ = path;
            }
            return 0;
        },
        this, "(so)", unique_name_.c_str(), "/org/a11y/atspi/accessible/root");
    if (r >= 0) {
        slots_.push_back(slot);
    } else {
        util::log::info(log_targets::a11y, "the application cannot be embedded on the desktop: {}", std::strerror(-r));
    }
}

void AtspiConnection::watch_registry()
{
    // The registry's list of listened events is read once, then kept by its signals: a
    // registration also says that assistive technology is here.
    auto on_registered = [](sd_bus_message* m, void* self_pointer, sd_bus_error*) -> int {
        auto* self = static_cast<AtspiConnection*>(self_pointer);
        char const *bus = nullptr, *type = nullptr;
        if (sd_bus_message_read(m, "ss", &bus, &type) >= 0) {
            self->event_listeners_.add(bus, type);
        }
        self->assistive_technology_arrived();
        return 0;
    };
    auto on_deregistered = [](sd_bus_message* m, void* self_pointer, sd_bus_error*) -> int {
        char const *bus = nullptr, *type = nullptr;
        if (sd_bus_message_read(m, "ss", &bus, &type) >= 0) {
            static_cast<AtspiConnection*>(self_pointer)->event_listeners_.remove(bus, type);
        }
        return 0;
    };
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus_, &slot, registry_name, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                            "EventListenerRegistered", on_registered, this) >= 0) {
        slots_.push_back(slot);
    }
    slot = nullptr;
    if (sd_bus_match_signal(bus_, &slot, registry_name, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                            "EventListenerDeregistered", on_deregistered, this) >= 0) {
        slots_.push_back(slot);
    }
    // A client already listening before this application started is present as well.
    slot = nullptr;
    int r = sd_bus_call_method_async(
        bus_, &slot, registry_name, "/org/a11y/atspi/registry", "org.a11y.atspi.Registry", "GetRegisteredEvents",
        [](sd_bus_message* reply, void* self_pointer, sd_bus_error*) -> int {
            auto* self = static_cast<AtspiConnection*>(self_pointer);
            if (sd_bus_message_is_method_error(reply, nullptr)) {
                return 0;
            }
            if (!self->event_listeners_.read(reply)) {
                util::log::info(log_targets::a11y, "the registry's event listeners could not be read: every event is sent");
                return 0;
            }
            if (self->event_listeners_.any()) {
                self->assistive_technology_arrived();
            }
            return 0;
        },
        this, "");
    if (r >= 0) {
        slots_.push_back(slot);
    }
}

void AtspiConnection::watch_keystroke_listeners()
{
    // A listener registered or gone: the whole list is asked again, so the one held is the
    // registry's own and not one rebuilt from signals that may have been missed.
    auto on_change = [](sd_bus_message*, void* self_pointer, sd_bus_error*) -> int {
        static_cast<AtspiConnection*>(self_pointer)->ask_keystroke_listeners();
        return 0;
    };
    for (char const* member : {"KeystrokeListenerRegistered", "KeystrokeListenerDeregistered"}) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_match_signal(bus_, &slot, registry_name, nullptr, "org.a11y.atspi.DeviceEventListener", member,
                                on_change, this) >= 0) {
            slots_.push_back(slot);
        }
    }
    ask_keystroke_listeners();
}

void AtspiConnection::ask_keystroke_listeners()
{
    int r = sd_bus_call_method_async(
        bus_, nullptr, registry_name, controller_path, "org.a11y.atspi.DeviceEventController", "GetKeystrokeListeners",
        [](sd_bus_message* reply, void* self_pointer, sd_bus_error*) -> int {
            auto* self = static_cast<AtspiConnection*>(self_pointer);
            if (!sd_bus_message_is_method_error(reply, nullptr) && !self->keystroke_listeners_.read(reply)) {
                util::log::info(log_targets::a11y, "the registry's keystroke listeners could not be read");
            }
            return 0;
        },
        this, "");
    if (r < 0) {
        util::log::info(log_targets::a11y, "the registry's keystroke listeners cannot be asked: {}", std::strerror(-r));
    }
}

bool AtspiConnection::key_consumed(atspi::KeyEvent const& event)
{
    if (!keystroke_listeners_.want(event)) {
        return false;
    }
    struct Answer {
        bool arrived = false;
        int consumed = 0;
    } answer;
    // The interface's definition gives the key code and the modifiers as unsigned, but the registry
    // reads them signed and refuses the call otherwise, as every toolkit's bridge sends them.
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_call_method_async(
        bus_, &slot, registry_name, controller_path, "org.a11y.atspi.DeviceEventController", "NotifyListenersSync",
        [](sd_bus_message* reply, void* answer_pointer, sd_bus_error*) -> int {
            auto& a = *static_cast<Answer*>(answer_pointer);
            a.arrived = true;
            if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "b", &a.consumed) < 0) {
                a.consumed = 0;
            }
            return 0;
        },
        &answer, "(uiiiisb)", static_cast<std::uint32_t>(event.type), static_cast<std::int32_t>(event.keysym),
        static_cast<std::int32_t>(event.keycode), static_cast<std::int32_t>(event.modifiers),
        static_cast<std::int32_t>(event.timestamp), event.text.c_str(), static_cast<int>(event.is_text));
    if (r < 0) {
        return false;
    }
    // The call is answered only after the listeners had the key, and they may ask this application
    // about itself meanwhile: its objects are served while waiting, as in the main loop.
    auto const deadline = std::chrono::steady_clock::now() + key_answer_timeout;
    while (!answer.arrived) {
        auto const left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        r = sd_bus_process(bus_, nullptr);
        if (r < 0) {
            break;
        }
        if (r == 0) {
            sd_bus_wait(bus_, static_cast<std::uint64_t>(left.count()));
        }
    }
    sd_bus_slot_unref(slot);
    if (!answer.arrived) {
        util::log::info(log_targets::a11y, "the registry did not answer for a key in time: the application takes it");
    }
    return answer.consumed != 0;
}

void AtspiConnection::assistive_technology_arrived()
{
    if (present_) {
        return;
    }
    present_ = true;
    // Activation can only add windows' trees, never windows, so the map holds still meanwhile.
    for (auto const& [number, window] : windows_) {
        window->activate();
    }
}

std::uint32_t AtspiConnection::add_window(AtspiBridge& window)
{
    std::uint32_t const number = next_window_++;
    windows_.emplace(number, &window);
    if (present_) {
        atspi::Event added{0, atspi::Event::Kind::ChildrenChanged, "add", static_cast<std::int32_t>(windows_.size() - 1), 0,
                    std::uint64_t(0)};
        atspi::emit_from_root(bus_, *this, added, number);
    }
    return number;
}

void AtspiConnection::remove_window(std::uint32_t number)
{
    auto const found = windows_.find(number);
    if (found == windows_.end()) {
        return;
    }
    auto const index = static_cast<std::int32_t>(std::distance(windows_.begin(), found));
    windows_.erase(found);
    if (present_) {
        atspi::Event removed{0, atspi::Event::Kind::ChildrenChanged, "remove", index, 0, std::uint64_t(0)};
        atspi::emit_from_root(bus_, *this, removed, number);
    }
}

AtspiBridge* AtspiConnection::window(std::uint32_t number) const
{
    auto const found = windows_.find(number);
    return found == windows_.end() ? nullptr : found->second;
}

std::string AtspiConnection::path_of(std::uint32_t window, std::uint64_t node) const
{
    // Made for every signal and every reference a reply holds: the digits are written into room
    // kept for them, without a format string.
    constexpr std::string_view prefix = "/org/a11y/atspi/accessible/";
    char digits[std::numeric_limits<std::uint32_t>::digits10 + std::numeric_limits<std::uint64_t>::digits10 + 4];
    char* end = std::to_chars(digits, std::end(digits), window).ptr;
    *end++ = '/';
    end = std::to_chars(end, std::end(digits), node).ptr;
    std::string path;
    path.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    path.append(prefix).append(digits, end);
    return path;
}

void AtspiConnection::emit(std::uint32_t window, atspi::Event const& event)
{
    if (event_listeners_.want(atspi::type_of(event))) {
        atspi::emit_event(bus_, *this, window, event);
    }
}

void AtspiConnection::emit_window(std::uint32_t window, bool activated, std::string const& title)
{
    atspi::emit_window_event(bus_, *this, window, activated, title,
                             event_listeners_.want(atspi::window_type(activated)));
}

}  // namespace vorn_linux
