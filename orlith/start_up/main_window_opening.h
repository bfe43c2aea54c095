#pragma once

#include <optional>
#include <string>

#include "orlith/deep_link.h"
#include "orlith/main_window/services.h"
#include "util/error.h"
#include "vorn/app/app.h"

// Opening the one main window at the end of start-up, and bringing it forward later.
namespace orlith {

// Opens the window (its first screen chosen from the services) and returns whether it opened; when
// it cannot open, the application quits.
bool open_main_window(main_window::Started started, std::string const& identity, vorn::App& app);

// The first window, in the framework's order, whose root view is the main window.
std::optional<vorn::AnyWindowHandle> main_window_handle(vorn::App& app);
// Makes that window the key window; false when it is gone.
bool activate_main_window(vorn::AnyWindowHandle window, vorn::App& app);
// Hands the link's ticket to the main window of `window`; fails when the window or its root view
// is gone.
[[nodiscard]] util::Result<void> open_link(vorn::AnyWindowHandle window, deep_link::Callback link, vorn::App& app);

}  // namespace orlith
