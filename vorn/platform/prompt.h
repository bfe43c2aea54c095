#pragma once

#include <cstdint>

#include "util/shared_string.h"
#include "vorn/base/runtime.h"

namespace vorn {

// A prompt's severity; a native prompt may show it, the framework's own prompt does not.
enum class PromptLevel : std::uint8_t { Info, Warning, Critical };

// An answer button of a prompt.
struct PromptButton {
    enum class Kind : std::uint8_t { Ok, Cancel, Other };
    Kind kind = Kind::Other;
    util::SharedString label;

    // "ok" and "cancel" in any letter case are the standard buttons with their standard labels;
    // any other text is a button of its own.
    static PromptButton from_text(util::SharedString text);
    friend bool operator==(PromptButton const&, PromptButton const&) = default;
};

// Yields the index of the chosen answer; fails when the prompt went without an answer.
using PromptReceiver = OneshotReceiver<std::size_t>;

}  // namespace vorn
