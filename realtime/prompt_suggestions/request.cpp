// Hashing a prompt suggestions request.

#include "realtime/prompt_suggestions/request.h"

#include <functional>
#include <string_view>

namespace realtime::prompt_suggestions {

std::size_t RequestHash::operator()(PromptSuggestionsRequest const& request) const
{
    std::hash<std::string_view> const hash;
    std::size_t seed = 0;
    auto const mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(hash(request.project_id));
    mix(hash(request.page_id));
    mix(hash(request.text));
    // An absent context hashes apart from an empty one, as they compare.
    mix(request.context ? hash(*request.context) + 1 : 0);
    return seed;
}

}  // namespace realtime::prompt_suggestions
