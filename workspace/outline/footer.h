#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The panel's foot: the story-context line and the three commands (generation settings,
// regenerate scenes, Draft Page), drawn from the outline's state every frame.
namespace workspace::outline::footer {

// What the footer shows for one state of the outline.
struct FooterState {
    bool context_line = false;
    std::string_view regenerate_tooltip;
    bool regenerate_disabled = false;
    std::string draft_label;
    bool draft_disabled = false;
};

// `planning` and `drafting` say whether those runs are under way, `progress` the drafting run's
// percent.
FooterState footer_state(std::uint64_t readiness, bool planning, bool drafting, float progress);

// The kind of the outline's popup slot that holds the generation settings popover.
struct SettingsMenu {
    friend bool operator==(SettingsMenu const&, SettingsMenu const&) = default;
};

}  // namespace workspace::outline::footer
