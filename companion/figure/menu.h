#pragma once

// The companion's menu, opened by a right press on its figure, and the actions its rows
// dispatch; the workspace's root handles them (`host/menu.h`), and Escape for the companion.

#include <string_view>

#include "vorn/input/action.h"

namespace workspace::vael::menu {

struct AskVael : vorn::TypedAction<AskVael> {
    static constexpr std::string_view action_name = "vael::AskVael";
    static constexpr bool json_buildable = false;
};
struct ShowMemories : vorn::TypedAction<ShowMemories> {
    static constexpr std::string_view action_name = "vael::ShowMemories";
    static constexpr bool json_buildable = false;
};
struct HideVael : vorn::TypedAction<HideVael> {
    static constexpr std::string_view action_name = "vael::HideVael";
    static constexpr bool json_buildable = false;
};
struct StayOnTop : vorn::TypedAction<StayOnTop> {
    static constexpr std::string_view action_name = "vael::StayOnTop";
    static constexpr bool json_buildable = false;
};
struct FollowMe : vorn::TypedAction<FollowMe> {
    static constexpr std::string_view action_name = "vael::FollowMe";
    static constexpr bool json_buildable = false;
};
struct WatchMyVoice : vorn::TypedAction<WatchMyVoice> {
    static constexpr std::string_view action_name = "vael::WatchMyVoice";
    static constexpr bool json_buildable = false;
};
struct ReadThisPage : vorn::TypedAction<ReadThisPage> {
    static constexpr std::string_view action_name = "vael::ReadThisPage";
    static constexpr bool json_buildable = false;
};
struct WhereWasI : vorn::TypedAction<WhereWasI> {
    static constexpr std::string_view action_name = "vael::WhereWasI";
    static constexpr bool json_buildable = false;
};

// What the menu's switch rows show checked, and which rows a followed page brings.
struct Flags {
    bool follows = false;
    bool watches_voice = false;
    bool page_followed = false;
    bool stays_on_top = true;
};

void register_actions();

}  // namespace workspace::vael::menu
