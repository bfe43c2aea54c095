#pragma once

#include <string_view>

#include "vorn/input/action.h"

namespace workspace::search {

struct SearchWriting : vorn::TypedAction<SearchWriting> {
    static constexpr std::string_view action_name = "workspace::SearchWriting";
    static constexpr std::string_view documentation = "Opens Search over the window, or closes it when it is open.";
};

// Where the deployment leaves search off, the Search button says so under the pointer and the
// command says so in a prompt, which also keeps a query typed after it out of the page.
inline constexpr std::string_view search_off = "Search is turned off for this deployment";
inline constexpr std::string_view search_off_detail =
    "Projects, pages and chats can be searched once the deployment turns search on "
    "(ORLITH_WORKSPACE_SEARCH_ENABLED set to true).";

}  // namespace workspace::search
