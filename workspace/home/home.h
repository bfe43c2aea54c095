#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/projects.h"
#include "ui/anchors.h"
#include "ui/icon/icon_name.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"
#include "vorn/window/window.h"
#include "workspace/covers/covers.h"

namespace theme {
struct Theme;
}

// The library home: the greeting, the notice, the problem of the project list, then the pinned
// cards and the continue-writing rows, or the two start cards while the library is empty. It is
// rebuilt every frame from what the workspace hands in and keeps no state of its own.
namespace workspace::home {

using api::projects::Project;
using api::projects::ProjectId;

struct PinnedCard {
    Project const* project = nullptr;
    covers::SharedImage cover;
    util::SharedString preview;
};

// What the home shows this frame.
struct HomeFacts {
    std::optional<util::SharedString> notice;
    std::string greeting;
    // The sentence of a project list that could not be read.
    std::optional<std::string> problem;
    bool projects_known = false;
    std::vector<PinnedCard> pinned;
    // Every project, most recently updated first.
    std::vector<Project const*> recent;
    // The project whose menu holds the workspace's menu slot.
    std::optional<ProjectId> menu_project;
    bool transfers_available = false;
    std::chrono::system_clock::time_point now;
    ui::anchors::Anchors anchors;
    // The home's scrolling, so that only the rows in view are built.
    vorn::ScrollHandle scroll;
    std::function<covers::SharedImage(Project const&)> cover_image;
};

using Action = std::function<void(vorn::Window&, vorn::App&)>;
using ProjectAction = std::function<void(ProjectId const&, vorn::Window&, vorn::App&)>;

// What the home's controls ask of the workspace.
struct HomeHandlers {
    Action dismiss_notice;
    Action retry_projects;
    Action new_project;
    Action import_manuscript;
    ProjectAction open;
    ProjectAction read_ahead;
    ProjectAction toggle_pin;
    // The menu button of a continue row.
    ProjectAction menu_button;
    // A secondary press at a point of a card or row.
    std::function<void(ProjectId const&, vorn::Point<vorn::Pixels>, vorn::Window&, vorn::App&)> menu_at;
};

vorn::AnyElement render_home(HomeFacts const& facts, HomeHandlers const& handlers, vorn::Window& window, vorn::App& app);

// A titled column: the caller adds the content as the next child.
vorn::Div section(std::string_view title, vorn::App& app);

vorn::AnyElement render_library_notice(util::SharedString notice, Action dismiss, vorn::Window& window, vorn::App& app);
vorn::AnyElement render_projects_problem(util::SharedString message, bool showing_kept, Action retry, vorn::Window& window,
                                         vorn::App& app);
// A large start card; the caller attaches its press.
vorn::Div start_action(std::string_view id, ui::icon::IconName icon, std::string_view title, std::string_view description,
                       std::optional<util::SharedString> notice, vorn::App& app);
vorn::AnyElement render_start_writing(bool transfers_available, HomeHandlers const& handlers, vorn::App& app);

vorn::AnyElement render_pinned_card(PinnedCard const& card, std::chrono::system_clock::time_point now, HomeHandlers const& handlers,
                                    vorn::Window& window, vorn::App& app);
// A card or row as the companion's "library.project" target: it records the element's bounds
// each frame, which a row drawn from its last frame's output would not.
vorn::AnyElement as_project_target(vorn::AnyElement element, Project const& project);
// The box a continue row takes in its grid, and a key of everything a row shows: equal keys draw
// equal rows. The row itself is not a target: its caller makes it one.
vorn::StyleRefinement continue_row_box();
std::string continue_row_key(Project const& project, void const* cover, std::chrono::system_clock::time_point now,
                             theme::Theme const& theme);
vorn::AnyElement render_continue_row(Project const& project, covers::SharedImage cover, bool menu_open,
                                     std::chrono::system_clock::time_point now, ui::anchors::Anchors const& anchors,
                                     HomeHandlers const& handlers, vorn::Window& window, vorn::App& app);

// The pinned card's three colours: gradient start and end, and text.
struct CardColours {
    vorn::Hsla start;
    vorn::Hsla end;
    vorn::Hsla text;
    bool operator==(CardColours const&) const = default;
};
// A project naming a cover image takes neutral colours that suit any image, else its palette's.
CardColours card_colours(Project const& project, bool dark);

inline constexpr float pinned_card_height = 150.972f;
inline constexpr float continue_row_height = 82.916f;

}  // namespace workspace::home
