#pragma once

#include <string_view>

#include "ui/text_field/text_field.h"
#include "vorn/app/app.h"
#include "vorn/input/action.h"

// Finding text in the open page: the bar's field searches through the editor's find, and the
// actions step through the matches, wrapping at both ends.
namespace workspace::writing_view::find_bar {

struct Find : vorn::TypedAction<Find> {
    static constexpr std::string_view action_name = "workspace::Find";
    static constexpr std::string_view documentation = "Opens the find bar, or selects its text when it is open.";
};
struct FindNext : vorn::TypedAction<FindNext> {
    static constexpr std::string_view action_name = "workspace::FindNext";
};
struct FindPrevious : vorn::TypedAction<FindPrevious> {
    static constexpr std::string_view action_name = "workspace::FindPrevious";
};

// The key context of the bar, in which Shift-Enter steps back.
inline constexpr std::string_view key_context = "FindBar";

struct FindBar {
    vorn::Entity<ui::text_field::TextField> field;
    vorn::Subscription events;
};

// The status beside the field: "3 of 12", "No matches", or nothing before a search.
std::string status(std::size_t matches, std::size_t current, bool searched, std::string_view find_text);

}  // namespace workspace::writing_view::find_bar
