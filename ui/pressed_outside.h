#pragma once

namespace ui::menu_slot {

// A popup emits it when a mouse button goes down outside it, just before it dismisses itself, so
// that its host can refuse to reopen the same popup at once: a click on the trigger of an open
// popup then closes it instead of closing and reopening it.
struct PressedOutside {};

}  // namespace ui::menu_slot
