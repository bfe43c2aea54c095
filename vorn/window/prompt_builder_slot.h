#pragma once

#include <optional>

#include "vorn/window/prompt_builder.h"

namespace vorn {

// The application's choice of in-window prompt, kept as a global: its own builder, or none for
// the platform's prompt with the fallback where the platform has none. `opening` is set while a
// window opens a prompt, when the builder is out of the slot. The fallback is the framework's own
// prompt, drawn with elements, which build on the window: the application's start-up installs it.
struct PromptBuilderSlot {
    std::optional<PromptBuilder> custom;
    PromptBuilder fallback;
    bool opening = false;
};

}  // namespace vorn
