#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "api/ids.h"
#include "vorn/input/action.h"

// A plot card's act, chosen from the menu beside its act badge.
namespace workspace::canvas::plot_act {

inline constexpr std::uint32_t act_count = 6;

// The slot's kind: whose act menu it is.
struct ActMenu {
    api::canvas::CardId card;
    friend bool operator==(ActMenu const&, ActMenu const&) = default;
};

struct ChooseAct : vorn::TypedAction<ChooseAct> {
    static constexpr std::string_view action_name = "workspace::ChooseAct";
    static constexpr std::string_view documentation = "Puts a plot card in an act, from its act menu.";
    static constexpr bool json_buildable = false;

    api::canvas::CardId card;
    std::uint32_t act = 0;

    ChooseAct() = default;
    ChooseAct(api::canvas::CardId card, std::uint32_t act) : card(std::move(card)), act(act) {}
    friend bool operator==(ChooseAct const& a, ChooseAct const& b) { return a.act == b.act && a.card == b.card; }
};

}  // namespace workspace::canvas::plot_act
