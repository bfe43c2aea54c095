#pragma once

#include <string>
#include <string_view>

#include "ui/menu_slot.h"
#include "vorn/input/action.h"

// What the page options ask of the workspace.
namespace workspace::page_options {

struct ToggleMinimalMode : vorn::TypedAction<ToggleMinimalMode> {
    static constexpr std::string_view action_name = "workspace::ToggleMinimalMode";
    static constexpr std::string_view documentation =
        "Shows the page alone, without the sidebar, the header or the tools, or\nshows them again.";
    static constexpr bool json_buildable = false;
};

struct ShareProject : vorn::TypedAction<ShareProject> {
    static constexpr std::string_view action_name = "workspace::ShareProject";
    static constexpr std::string_view documentation = "Opens Share project for `project` where the page options were.";
    static constexpr bool json_buildable = false;
    std::string project;
    // Where the page options were, so that Share opens in their place.
    ui::menu_slot::Placement placement;

    ShareProject() = default;
    ShareProject(std::string project, ui::menu_slot::Placement placement) : project(std::move(project)), placement(placement) {}
    // Placements compare by kind and by the numbers that kind uses: a trigger's bounds, or a point.
    friend bool operator==(ShareProject const& a, ShareProject const& b)
    {
        if (a.project != b.project || a.placement.kind != b.placement.kind) {
            return false;
        }
        using Kind = ui::menu_slot::Placement::Kind;
        return a.placement.kind == Kind::At ? a.placement.point == b.placement.point : a.placement.trigger == b.placement.trigger;
    }
};

}  // namespace workspace::page_options
