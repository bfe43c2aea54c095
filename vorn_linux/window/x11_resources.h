#pragma once

#include <string>
#include <string_view>

#include <xcb/xcb.h>

namespace vorn_linux {

// The X resources the desktop set on the root window (RESOURCE_MANAGER); empty when none.
std::string read_resources(xcb_connection_t* connection, xcb_window_t root);

// The scale of logical to device pixels the desktop asks for: its font resolution ("Xft.dpi")
// over the 96 dots per inch of scale 1. 1 when the resources name none or an unusable one.
float scale_factor_from_resources(std::string_view resources);

}  // namespace vorn_linux
