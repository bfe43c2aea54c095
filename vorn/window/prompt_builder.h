#pragma once

#include <functional>
#include <optional>
#include <span>

#include "util/shared_string.h"
#include "vorn/platform/prompt.h"

namespace vorn {

class App;
class Window;
class PromptHandle;
struct PromptViewHandle;

// Makes the view of an in-window prompt from the level, the message, the detail, the answers and
// the handle that reports the chosen answer.
using PromptBuilder = std::function<PromptViewHandle(PromptLevel, util::SharedString const& message,
                                                     std::optional<util::SharedString> const& detail,
                                                     std::span<PromptButton const> answers, PromptHandle, Window&, App&)>;

}  // namespace vorn
