#pragma once

#include "vorn/window_input/window_input.h"

namespace vorn {

// `fired(input, app)` on the input of `window` once `delay` has passed: the pending keystrokes'
// timeout and a touch's long press both wait so. A window closed by then is logged instead.
Task<void> after_delay(AnyWindowHandle window, Duration delay, Callback<void(WindowInput&, App&)> fired, App& app);

}  // namespace vorn
