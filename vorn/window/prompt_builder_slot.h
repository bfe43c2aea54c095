#pragma once

#include <optional>

#include "vorn/window/prompt_builder.h"

namespace vorn {

// The application's choice of in-window prompt, kept as a global: its own builder, or none for
// the platform's prompt with the framework's own as fallback. `opening` is set while a window
// opens a prompt, when the builder is out of the slot.
struct PromptBuilderSlot {
    std::optional<PromptBuilder> custom;
    bool opening = false;
};

}  // namespace vorn
