#pragma once

// The events clients listen for, as the registry lists them: an event of a kind nobody registered
// is not sent, so a frame puts on the bus only what someone hears.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vorn_linux/a11y/atspi_events.h"

struct sd_bus_message;

namespace vorn_linux::atspi {

// An event's type in parts: its class ("object", "window", "focus"), its kind ("text-changed") and
// its detail ("insert"), each folded to lower case without dashes so that the registry's spellings
// ("Object:TextChanged:Insert", "object:text-changed:insert") read alike. In a listener's type an
// empty part (or "*") takes any.
struct EventType {
    std::string klass;
    std::string major;
    std::string minor;

    static EventType parse(std::string_view type);
    friend bool operator==(EventType const&, EventType const&) = default;
};

// The type an event of the tree travels as.
EventType type_of(Event const& event);
// The window's own events.
EventType window_type(bool activated);

class EventListeners {
public:
    // Reads the registry's list (`a(ss)`: each listener's bus name and event type) in place of the
    // one held; false, and the list kept, when the message does not hold one.
    bool read(sd_bus_message* reply);
    // Each listener's bus name and event type.
    void replace(std::vector<std::pair<std::string, std::string>> const& listeners);
    // A listener registered, or went; a client that left the bus goes with every type it listened
    // for, which the registry says with an empty type.
    void add(std::string_view bus, std::string_view type);
    void remove(std::string_view bus, std::string_view type);
    // Whether the list is known and holds a listener.
    bool any() const { return listeners_ && !listeners_->empty(); }

    // Whether some client hears events of `type`. Until the registry's list is read every event is
    // sent, as it is when the registry keeps no list; events that keep clients' caches of the tree
    // (children, properties and states changed) are sent whoever registered, since a client's
    // cache follows them without registering.
    bool want(EventType const& type) const;

private:
    struct Listener {
        std::string bus;
        EventType type;
    };
    std::optional<std::vector<Listener>> listeners_;
};

}  // namespace vorn_linux::atspi
