#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vorn_linux/a11y/atspi_events.h"
#include "vorn_linux/a11y/atspi_keys.h"
#include "vorn_linux/a11y/atspi_listeners.h"

struct sd_bus;
struct sd_bus_slot;

namespace vorn_linux {

class AtspiBridge;

// The application's link to the accessibility bus: found through the session bus, registered with
// the AT-SPI registry, serving the application's root and every window's nodes as objects of their
// own. It also watches whether assistive technology is present (a client listening for events):
// until one is, the windows build and send nothing; and which events clients listen for, so that
// an event nobody hears is not sent. Main thread only.
class AtspiConnection {
public:
    // None when there is no accessibility bus; the reason is logged, once per process.
    static std::shared_ptr<AtspiConnection> connect();
    ~AtspiConnection();
    AtspiConnection(AtspiConnection const&) = delete;
    AtspiConnection& operator=(AtspiConnection const&) = delete;

    // Readable when the bus has something for us; `process` handles it.
    int fd() const;
    void process();
    // Before the loop sleeps: handles only what the connection already holds (messages read while
    // a call waited for its reply, messages not yet sent, a reply's time run out), so an idle turn
    // does not read the socket, which wakes the loop itself when something arrives.
    void process_held();

    // A window joins the application's children; answers its number in the object paths.
    std::uint32_t add_window(AtspiBridge& window);
    void remove_window(std::uint32_t number);
    AtspiBridge* window(std::uint32_t number) const;
    std::map<std::uint32_t, AtspiBridge*> const& windows() const { return windows_; }

    // Whether a client listens for events (or read a window): the windows' trees are wanted.
    bool assistive_technology_present() const { return present_; }
    void assistive_technology_arrived();

    // Whether a keystroke listener (a screen reader) is registered at all: until one is, key events
    // are not even converted for it.
    bool listens_for_keys() const { return !keystroke_listeners_.empty(); }
    // Hands a key event to the registry before the application acts on it, and answers whether a
    // listener consumed it (a screen reader's own command): such a key goes no further. Clients'
    // calls are answered while the registry decides, since a screen reader reads the focus then.
    // A key no listener wants is not sent.
    bool key_consumed(atspi::KeyEvent const& event);

    // Sends `event` from its node of window `window`, when a client listens for its kind.
    void emit(std::uint32_t window, atspi::Event const& event);
    void emit_window(std::uint32_t window, bool activated, std::string const& title);

    std::string const& unique_name() const { return unique_name_; }
    std::string path_of(std::uint32_t window, std::uint64_t node) const;
    // The desktop this application was embedded in (its parent).
    std::string const& desktop_name() const { return desktop_name_; }
    std::string const& desktop_path() const { return desktop_path_; }
    std::int32_t id() const { return id_; }
    void set_id(std::int32_t id) { id_ = id; }
    std::string const& name() const { return name_; }

private:
    AtspiConnection() = default;
    void serve();
    void watch_registry();
    void watch_keystroke_listeners();
    void ask_keystroke_listeners();

    sd_bus* bus_ = nullptr;
    std::vector<sd_bus_slot*> slots_;
    std::string unique_name_;
    std::string desktop_name_ = "org.a11y.atspi.Registry";
    std::string desktop_path_ = "/org/a11y/atspi/accessible/root";
    std::string name_;
    std::int32_t id_ = 0;
    bool present_ = false;
    std::uint32_t next_window_ = 1;
    std::map<std::uint32_t, AtspiBridge*> windows_;
    atspi::KeystrokeListeners keystroke_listeners_;
    atspi::EventListeners event_listeners_;
};

}  // namespace vorn_linux
