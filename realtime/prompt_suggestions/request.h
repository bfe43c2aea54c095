#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "api/json/record.h"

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

}  // namespace realtime::prompt_suggestions

// "context" is written only when there is one: an absent context is not an empty one.
template <>
struct api::json::Schema<realtime::prompt_suggestions::PromptSuggestionsRequest> {
    using R = realtime::prompt_suggestions::PromptSuggestionsRequest;
    static constexpr std::string_view name = "PromptSuggestionsRequest";
    static constexpr auto fields = std::tuple{required("project_id", &R::project_id), required("page_id", &R::page_id),
                                              required("text", &R::text), optional("context", &R::context)};
};
