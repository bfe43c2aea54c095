#pragma once

// The sidebar inside a project: the way back to the library, the canvas and a new page, the
// project's title (pressed, it turns into the rename field) with its actions, the notes of a failed
// rename or page list, and the pages. It is a view of its own, drawn from its last frame's output
// while nothing it shows changed: a frame of the workspace around it (a companion's walkthrough
// asks for one after another) then costs nothing of its rows.

#include <optional>
#include <string_view>

#include "ui/anchors.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"
#include "workspace/library/library.h"

namespace workspace {
class Workspace;
}  // namespace workspace

namespace workspace::project_nav {

// A one-line note under the project's header, in the failure colour.
vorn::Div sidebar_note(vorn::ElementId id, util::SharedString message, vorn::App& app);

// What the sidebar shows of the workspace's own state, which no entity it reads carries.
struct Shown {
    library::ProjectId project;
    bool canvas_open = false;
    bool actions_open = false;
    std::optional<library::PageId> menu_page;

    friend bool operator==(Shown const&, Shown const&) = default;
};

class ProjectNav {
public:
    ProjectNav(vorn::WeakEntity<Workspace> workspace, vorn::Entity<library::Library> library, ui::anchors::Anchors anchors,
               vorn::ScrollHandle pages_scroll, vorn::AnyView banner);

    // Takes what the workspace shows now; whether it differs from what the sidebar drew last, in
    // which case the sidebar must draw afresh.
    bool show(Shown shown);
    vorn::AnyElement render(vorn::Window& window, vorn::Context<ProjectNav>& cx);

private:
    vorn::Div header(util::SharedString const& title, vorn::Window& window, vorn::Context<ProjectNav>& cx);
    vorn::AnyElement page_row(library::Page const& listed, bool is_current, vorn::Window& window, vorn::Context<ProjectNav>& cx);

    vorn::WeakEntity<Workspace> workspace_;
    vorn::Entity<library::Library> library_;
    ui::anchors::Anchors anchors_;
    vorn::ScrollHandle pages_scroll_;
    vorn::AnyView banner_;
    Shown shown_;
};

// The sidebar as the frame places it: drawn from its last output unless `changed`.
vorn::AnyElement as_element(vorn::Entity<ProjectNav> const& nav, bool changed);

}  // namespace workspace::project_nav
