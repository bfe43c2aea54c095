#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "document/document.h"
#include "realtime/prompt_suggestions/decode.h"
#include "realtime/prompt_suggestions/request.h"
#include "runtime/instant.h"

// The service's prompts for a selection: the request that asks for them, the cache that keeps
// their answers for ten minutes, and how a composer puts them together with the rule prompts.
namespace assist::prompts {

using realtime::prompt_suggestions::PromptSuggestions;
using realtime::prompt_suggestions::PromptSuggestionsRequest;

// The most characters of selected text, or of the paragraph sent as its context, a request may
// carry: longer selections and short ones in very long paragraphs are never sent.
inline constexpr std::size_t request_limit = 4000;

// The request for the selection between `a` and `b` (in either order) of the page; none when the
// selection is empty or too long, sits in a paragraph too long to send, or cannot be read (logged).
std::optional<PromptSuggestionsRequest> request(std::string_view project_id, std::string_view page_id,
                                                document::Document const& document, document::Position a,
                                                document::Position b);

// The answers of the service by request, each fresh for ten minutes after it arrived.
class ServicePrompts {
public:
    static constexpr runtime::Duration fresh_for = std::chrono::seconds(600);

    // The answer to an equal request that arrived less than ten minutes before `now`.
    PromptSuggestions const* get(PromptSuggestionsRequest const& request, runtime::Instant now) const;
    // Drops the answers ten minutes old or older, then keeps this one (replacing an equal
    // request's).
    void keep(PromptSuggestionsRequest request, PromptSuggestions answer, runtime::Instant now);

    std::size_t size() const { return answers_.size(); }

private:
    std::unordered_map<PromptSuggestionsRequest, std::pair<runtime::Instant, PromptSuggestions>,
                       realtime::prompt_suggestions::RequestHash>
        answers_;
};

// What a composer offers: the service's list of each kind when it gave a non-empty one, the rule
// list otherwise.
PromptSuggestions merged(PromptSuggestions const& rules, PromptSuggestions const* service);

}  // namespace assist::prompts
