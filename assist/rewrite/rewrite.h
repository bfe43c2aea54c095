#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/icon/icon_name.h"

// The ready-made rewrites the writer can ask for on a passage: fourteen options in three groups,
// each with the key the service knows it by and the id the companion points at it with. The
// toolbar's menus, the suggested prompts and the Rewrite card all read them from here.
namespace assist::rewrite {

// In the menus' order.
enum class Rewrite : std::uint8_t {
    SharpenProse,
    SmoothFlow,
    Tighten,
    Clarify,
    DeepenDescription,
    CutExposition,
    Dramatize,
    AddInteriority,
    StrengthenVoice,
    RaiseTension,
    AddForeshadowing,
    ImproveDialogue,
    ChangePov,
    ChangeTense,
};

inline constexpr std::size_t rewrite_count = 14;

enum class Group : std::uint8_t { Polish, Deepen, Enhance };

inline constexpr Group groups[] = {Group::Polish, Group::Deepen, Group::Enhance};

// What Change POV or Change Tense rewrites towards: the key sent as the target value and the label
// the target menu shows.
struct Target {
    std::string_view key;
    std::string_view label;

    bool operator==(Target const&) const = default;
};

// The option's name in title case, which heads its card ("Sharpen Prose").
std::string_view label(Rewrite rewrite);
// What a menu row shows: the label with every later word lower-cased unless it is an acronym
// ("Sharpen prose", "Change POV").
std::string menu_label(Rewrite rewrite);
std::string menu_label(std::string_view title);
// The rewrite's operation type on the wire ("strengthen").
std::string_view service_key(Rewrite rewrite);
// "editor.rewrite.option." followed by the service key.
std::string_view target_id(Rewrite rewrite);
Group group_of(Rewrite rewrite);
// Whether the menu shows the option only when the passage's analysis suggests it.
bool suggestible(Rewrite rewrite);
// The targets the option rewrites towards; empty for every option but Change POV and Change Tense.
std::span<Target const> targets(Rewrite rewrite);
bool takes_target(Rewrite rewrite);

// The targets to offer for `selected`: the option's targets without the form the passage is
// already in, or all of them when it is in none or in both (or when nothing would remain).
std::vector<Target> targets_for(Rewrite rewrite, std::string_view selected);

std::string_view name(Group group);
ui::icon::IconName icon(Group group);
// What the group's menu row records as a companion target.
std::string_view target_label(Group group);
std::string_view target_id(Group group);
// The group's members in order, leaving out each suggestible option that is not in `suggested`.
std::vector<Rewrite> rewrites(Group group, std::span<Rewrite const> suggested);

}  // namespace assist::rewrite
