#pragma once

// The AT-SPI objects an application serves on the accessibility bus (its root and each window's
// nodes) and the signals it sends from them.

#include <cstdint>
#include <string>
#include <vector>

#include "vorn_linux/a11y/atspi_events.h"

struct sd_bus;
struct sd_bus_slot;

namespace vorn_linux {
class AtspiConnection;
}

namespace vorn_linux::atspi {

// Answers for every object under the application's accessible prefix; an unknown path or a node
// the tree no longer holds gets the bus's unknown-object error.
void serve_objects(sd_bus* bus, AtspiConnection& connection, std::vector<sd_bus_slot*>& slots);

void emit_event(sd_bus* bus, AtspiConnection const& connection, std::uint32_t window, Event const& event);
// Children-changed of the application's root, about the root node of window `window`.
void emit_from_root(sd_bus* bus, AtspiConnection const& connection, Event const& event, std::uint32_t window);
// The window's state-changed "active" and, when `announced`, its activate or deactivate event.
void emit_window_event(sd_bus* bus, AtspiConnection const& connection, std::uint32_t window, bool activated,
                       std::string const& title, bool announced);

}  // namespace vorn_linux::atspi
