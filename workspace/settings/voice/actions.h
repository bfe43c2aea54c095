#pragma once

#include <string_view>

#include "vorn/input/action.h"
#include "workspace/ai_settings/ai_settings.h"

// What the Voice & Style pane's choice menus send to the pane's page. Both are made only in code:
// a key binding file has no way to name a feature's style.
namespace workspace::settings::voice {

struct ChooseLength : vorn::TypedAction<ChooseLength> {
    static constexpr std::string_view action_name = "workspace::ChooseLength";
    static constexpr std::string_view documentation = "Chooses Vevuz Uvorad's length.";
    static constexpr bool json_buildable = false;
    ai_settings::LengthPreset preset = ai_settings::LengthPreset::Default;

    ChooseLength() = default;
    explicit ChooseLength(ai_settings::LengthPreset preset) : preset(preset) {}
    friend bool operator==(ChooseLength const& a, ChooseLength const& b) { return a.preset == b.preset; }
};

struct ChooseBaseStyle : vorn::TypedAction<ChooseBaseStyle> {
    static constexpr std::string_view action_name = "workspace::ChooseBaseStyle";
    static constexpr std::string_view documentation = "Chooses a feature's base style.";
    static constexpr bool json_buildable = false;
    ai_settings::Feature feature = ai_settings::Feature::VevuzUvorad;
    ai_settings::BaseStyle style = ai_settings::BaseStyle::Default;

    ChooseBaseStyle() = default;
    ChooseBaseStyle(ai_settings::Feature feature, ai_settings::BaseStyle style) : feature(feature), style(style) {}
    friend bool operator==(ChooseBaseStyle const& a, ChooseBaseStyle const& b)
    {
        return a.feature == b.feature && a.style == b.style;
    }
};

}  // namespace workspace::settings::voice
