#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "computer/desktop/snapshot.h"

// A client window's properties as the X server hands them over, any program having set them: the
// bytes are read defensively into what a snapshot holds.
namespace computer::open {

struct WindowProperties {
    std::uint32_t window = 0;
    bool mapped = true;
    std::optional<std::string> wm_class;     // STRING: instance and class, each ending in NUL
    std::optional<std::string> pid;          // CARDINAL/32
    std::optional<std::string> net_wm_name;  // UTF8_STRING
    std::optional<std::string> wm_name;      // STRING, Latin-1
    std::optional<std::string> window_type;  // ATOM/32, the most wanted type first
    std::optional<std::string> state;        // ATOM/32
    std::optional<std::string> desktop;      // CARDINAL/32
};

// The atoms a window's type and state are compared with.
struct StateAtoms {
    std::uint32_t normal = 0;
    std::uint32_t dialog = 0;
    std::uint32_t skip_taskbar = 0;
    std::uint32_t hidden = 0;
};

// 32-bit values of a property, in the server's (this machine's) byte order; a trailing part of a
// value is ignored.
std::vector<std::uint32_t> cardinals(std::optional<std::string> const& bytes);

Client client_of(WindowProperties const& properties, StateAtoms const& atoms);

}  // namespace computer::open
