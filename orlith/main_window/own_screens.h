#pragma once

#include <optional>
#include <string>

#include "theme/theme.h"
#include "ui/press.h"
#include "vorn/element/element.h"

// The two screens the main window draws itself: the access proxy's gate and the start-up failure.
namespace orlith::main_window {

// The gate column: signing in (no failure) or failed with the admission's error chain; the button
// starts the admission again.
vorn::AnyElement render_gate(std::optional<std::string> const& failure, theme::Theme const& theme, ui::press::ClickHandler again);

// The failure column: a title and the start-up error chain; no way out but closing.
vorn::AnyElement render_failure(std::string const& message, theme::Theme const& theme);

}  // namespace orlith::main_window
