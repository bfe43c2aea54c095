#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "realtime/error.h"

// The answer of the one short operation that asks for prompts about the selected text.
namespace realtime::prompt_suggestions {

struct PromptSuggestions {
    std::vector<std::string> ask;       // questions the writer may ask
    std::vector<std::string> instruct;  // instructions the writer may give
    bool operator==(PromptSuggestions const&) const = default;
};

// A frame that is no suggestions frame: the caller reads on.
struct Skip {
    bool operator==(Skip const&) const = default;
};

// The suggestions, a skip, the service's error or (logged) the unreadable-frame error.
[[nodiscard]] std::expected<std::variant<PromptSuggestions, Skip>, RealtimeError> decode(std::string_view text);

}  // namespace realtime::prompt_suggestions
