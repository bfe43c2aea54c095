#pragma once

#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"

namespace workspace::commands {

// The desktop's alert sound, for a command aimed at something that is not there.
inline void play_system_bell(vorn::Window& window)
{
    if (auto* platform = window.platform_window()) {
        platform->play_system_bell();
    }
}

}  // namespace workspace::commands
