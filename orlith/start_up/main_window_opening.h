#pragma once

#include <optional>
#include <string>

#include "orlith/deep_link.h"
#include "orlith/main_window/services.h"
#include "vorn/app/app.h"

// Opening the one main window at the end of start-up, and bringing it forward later.
namespace orlith {

// Opens the window (its first screen chosen from the services) and returns whether it opened; when
// it cannot open, the application quits.
bool open_main_window(main_window::Started started, std::string const& identity, vorn::App& app);

// Makes the main window the key window and hands it the link's ticket, if any; false when there is
// no main window.
bool bring_main_window_forward(vorn::App& app, std::optional<deep_link::Callback> link);

}  // namespace orlith
