#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "api/json/writer.h"

namespace realtime::prompt_suggestions {

// The request for prompts about a selection; also the key under which their answer is kept.
struct PromptSuggestionsRequest {
    std::string project_id;
    std::string page_id;
    // The selected text, trimmed.
    std::string text;
    // The paragraph around the selection, only when the selection is shorter than it.
    std::optional<std::string> context;

    bool operator==(PromptSuggestionsRequest const&) const = default;
};

struct RequestHash {
    std::size_t operator()(PromptSuggestionsRequest const& request) const;
};

// "context" is written only when there is one: an absent context is not an empty one.
void write_fields(api::json::Writer& writer, PromptSuggestionsRequest const& request);

}  // namespace realtime::prompt_suggestions
