// The service's prompts for a selection: the request, the cache and the merge with rule prompts.

#include "assist/prompts/request.h"

#include <algorithm>
#include <string>

#include "assist/plain_text.h"
#include "assist/prompts/paragraph_around.h"
#include "document/text.h"
#include "util/log.h"
#include "util/utf8.h"

namespace assist::prompts {

namespace requesting {

// Counts the bytes that begin a character, so a two-byte "é" counts once.
std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char byte) { return util::utf8::is_boundary(static_cast<unsigned char>(byte)); }));
}

}  // namespace requesting

std::optional<PromptSuggestionsRequest> request(std::string_view project_id, std::string_view page_id,
                                                document::Document const& document, document::Position a,
                                                document::Position b)
{
    // A selection made backwards arrives with its ends swapped, while the reads below need them in
    // document order.
    auto const start = std::min(a, b);
    auto const end = std::max(a, b);
    auto const selected = document::text::text_between(document, start, end, block_separator, leaf_text);
    if (!selected) {
        util::log::error("assist::prompts", "the selection is outside the page: {}", selected.error().message());
        return std::nullopt;
    }
    // This is a view into `selected`, so it is copied into the request before that goes out of
    // scope.
    std::string_view const text = util::utf8::trim_white_space(*selected);
    if (text.empty() || requesting::characters(text) > request_limit) {
        return std::nullopt;
    }
    std::optional<std::string> context;
    // Context goes along only when it adds something: a selection as long as its whole paragraph
    // is sent without one.
    if (auto paragraph = paragraph_around(document, start, end);
        paragraph && util::utf8::utf16_length(*selected) < util::utf8::utf16_length(*paragraph)) {
        if (requesting::characters(*paragraph) > request_limit) {
            return std::nullopt;
        }
        context = std::move(*paragraph);
    }
    return PromptSuggestionsRequest{.project_id = std::string(project_id),
                                    .page_id = std::string(page_id),
                                    .text = std::string(text),
                                    .context = std::move(context)};
}

PromptSuggestions const* ServicePrompts::get(PromptSuggestionsRequest const& request, runtime::Instant now) const
{
    auto const found = answers_.find(request);
    // At 599 seconds an answer is still returned, at 600 it is not. A stale answer stays in the
    // map until the next `keep`.
    if (found == answers_.end() || now - found->second.first >= fresh_for) {
        return nullptr;
    }
    // The pointer is good only until a later `keep` drops or replaces this answer.
    return &found->second.second;
}

void ServicePrompts::keep(PromptSuggestionsRequest request, PromptSuggestions answer, runtime::Instant now)
{
    // This is the one place where old answers leave the map; without it every selection ever asked
    // about would stay.
    std::erase_if(answers_, [now](auto const& entry) { return now - entry.second.first >= fresh_for; });
    answers_.insert_or_assign(std::move(request), std::pair{now, std::move(answer)});
}

PromptSuggestions merged(PromptSuggestions const& rules, PromptSuggestions const* service)
{
    if (service == nullptr) {
        return rules;
    }
    // Each list is chosen whole and on its own: two service questions with no edits give those two
    // questions beside the rule edits.
    return {.ask = service->ask.empty() ? rules.ask : service->ask,
            .instruct = service->instruct.empty() ? rules.instruct : service->instruct};
}

}  // namespace assist::prompts
