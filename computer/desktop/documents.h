#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "computer/desktop/open_app.h"
#include "computer/desktop/open_rules.h"

// The documents other applications' windows show, as their accessibility trees tell: a frame's
// document object and its "DocURL" attribute, over the accessibility bus.
namespace computer::open {

// How long one message to an application may take: a hung application costs the listing this
// much, not the request.
inline constexpr std::chrono::milliseconds accessibility_message_limit{150};

// The accessibility bus: AT_SPI_BUS_ADDRESS, else `published` (what the display publishes),
// else what the session bus's org.a11y.Bus answers; none when none tells.
std::optional<std::string> accessibility_bus(std::optional<std::string> const& published,
                                             std::chrono::milliseconds limit = accessibility_message_limit);

// What each window of the candidate shows, in its order (none where the tree does not say), asked
// on a connection of its own to the bus at `address`. A frame belongs to the window of its title;
// an application with one window and one frame showing a document gives it that one.
std::vector<WindowDocument> accessible_documents(Candidate const& candidate, std::string const& address,
                                                 std::chrono::milliseconds limit = accessibility_message_limit);

}  // namespace computer::open
