#pragma once

#include <string_view>

#include "vorn/input/action.h"

// The editing actions every text surface shares: the kit's text inputs and the manuscript editor
// bind and handle them in their own key contexts, and the menu bar dispatches them.
namespace ui::text_editing {

struct Cut : vorn::TypedAction<Cut> {
    static constexpr std::string_view action_name = "text::Cut";
};
struct Copy : vorn::TypedAction<Copy> {
    static constexpr std::string_view action_name = "text::Copy";
};
struct Paste : vorn::TypedAction<Paste> {
    static constexpr std::string_view action_name = "text::Paste";
};
struct SelectAll : vorn::TypedAction<SelectAll> {
    static constexpr std::string_view action_name = "text::SelectAll";
};

// Adds the four to the program's registrations.
void register_actions();

}  // namespace ui::text_editing
