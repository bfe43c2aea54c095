#pragma once

namespace vorn {

// The phase in which a listener sees an event or action. Capture runs first, from the root (the
// back of the frame) towards the target; bubble runs second, from the target back.
enum class DispatchPhase { Bubble, Capture };

}  // namespace vorn
