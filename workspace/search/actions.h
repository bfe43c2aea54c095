#pragma once

#include <string_view>

#include "vorn/input/action.h"

namespace workspace::search {

struct SearchWriting : vorn::TypedAction<SearchWriting> {
    static constexpr std::string_view action_name = "workspace::SearchWriting";
    static constexpr std::string_view documentation = "Opens Search over the window, or closes it when it is open.";
};

}  // namespace workspace::search
