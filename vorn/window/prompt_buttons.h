#pragma once

#include <optional>
#include <span>

#include "util/shared_string.h"
#include "vorn/platform/prompt.h"

namespace vorn {

class App;
class Window;

// Asks the writer in `window` as `Window::prompt` does, with buttons whose roles are given: a
// question whose cancel answer carries a label of its own ("Keep Editing") still answers Escape
// and closing with it.
PromptReceiver prompt_with_buttons(Window& window, PromptLevel level, util::SharedString const& message,
                                   std::optional<util::SharedString> const& detail,
                                   std::span<PromptButton const> buttons, App& app);

}  // namespace vorn
