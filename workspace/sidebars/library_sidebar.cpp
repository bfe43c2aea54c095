// The sidebar of the library home: the library itself, the New project menu, and every project,
// most recently updated first.

#include <fmt/format.h>

#include "ui/faded_end.h"
#include "ui/focus.h"
#include "ui/input.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/elements/uniform_list.h"
#include "workspace/parts/parts.h"
#include "workspace/shell/nav_row.h"
#include "workspace/sidebars/rows.h"
#include "workspace/titles.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

using navigation::Place;
using util::SharedString;

}  // namespace

// Builds one flex column: the two navigation rows at their natural height, then the recent
// projects in what is left. It is drawn both docked and, through render_previewed_sidebar,
// floating, so the parent in either case has to be a flex column for flex_1 to fill the height.
// The library is read anew on each call; the list's scroll position lives in views_, outside the
// call.
vorn::AnyElement Workspace::render_library_sidebar(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    library::Library const& library = cx.read_entity(views_->library);
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    menus::MenuOwner const* owner = menu_owner();

    shell::NavRow home("library", SharedString::from_static("Library"), ui::icon::IconName::Library);
    // Selected without looking at the history, so the row looks the same in the docked sidebar and
    // in the preview.
    home.selected = true;
    home.target = std::pair{"app.library", "Open the project library"};
    home.on_click = cx.listener<vorn::ClickEvent>(
        [](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) {
            w.navigate(Place::Library{}, window, cx);
        });
    shell::NavRow create("new-project", SharedString::from_static("New project"), ui::icon::IconName::ProjectNew);
    // The row stays lit while its own menu is the open popup. With a null owner the test stops
    // before the dereference and the row is plain.
    create.selected = owner && owner->is<menus::MenuOwner::NewProject>();
    create.target = std::pair{"library.create_project", "Open the New project menu"};
    create.trailing = panels_->anchors.probe(SharedString::from_static("new-project"));
    create.on_click = cx.listener<vorn::ClickEvent>(
        [](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) {
            w.open_new_project_menu(window, cx);
        });
    vorn::Div root = vorn::div()
                         .id("library-navigation")
                         .role(vorn::A11yRole::Navigation)
                         .aria_label(SharedString::from_static("Library"))
                         .flex()
                         .flex_col()
                         .flex_1()
                         .min_h(vorn::px(0))
                         .child(sidebars::navigation_rows()
                                    .child(std::move(home).render(window, cx))
                                    .child(std::move(create).render(window, cx)));

    // The pointers lead into the library entity and serve this render only. Anything that runs
    // later, such as a click listener, must hold a project's id instead.
    std::vector<library::Project const*> const recent = library.recent_projects();
    // With no projects the sidebar ends after the navigation rows, without a "Recent" heading over
    // an empty list.
    if (recent.empty()) {
        return vorn::into_any_element(std::move(root));
    }
    // Null both when no rename is under way and when the rename is in a state other than Editing,
    // so the single null check in render_row covers the two cases.
    auto const* editing = library.renaming() ? std::get_if<library::rename::Editing>(&*library.renaming()) : nullptr;
    vorn::Pixels const row_height = sidebars::row_height(window);
    // Borrows this call's locals by reference, so it must not be kept past the return. The
    // listeners it makes do outlive the call and therefore capture just the id, by value.
    auto render_row = [&](std::size_t index) {
        library::Project const& project = *recent[index];
        // The project being renamed gives its slot to the text field. That slot has no click,
        // hover or menu listener and no "library.recent" target, but goes through list_row at the
        // same height, which keeps the rows uniform.
        if (editing && editing->project == project.id) {
            return sidebars::list_row(row_height, vorn::into_any_element(vorn::div()
                                                                             .id("project-rename")
                                                                             .flex()
                                                                             .items_center()
                                                                             .h_full()
                                                                             .p_x(vorn::rems(0.25f))
                                                                             .child(ui::input::Input(editing->field).render(window, cx))));
        }
        library::ProjectId const id = project.id;
        SharedString const title = shown_title(project.title);
        // Keyed by project and not by index, because the order follows the latest update: a
        // project that moves from index 3 to 0 keeps its element id. The id "project-letters"
        // gives "project-project-letters".
        vorn::ElementId const row_id(SharedString(fmt::format("project-{}", id)));
        // The number passed is half a rem in pixels, 8 at a 16 px rem.
        vorn::Div row = ui::reachable(shell::row_frame(row_id, false, cx), row_id, 0.5f * window.rem_size().value, window, cx)
                            .role(vorn::A11yRole::Button)
                            .aria_label(SharedString(fmt::format("Open {}", title.view())))
                            .p_x(vorn::rems(0.625f))
                            .child(sidebars::faded_title(title))
                            .on_click(cx.listener<vorn::ClickEvent>(
                                [id](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) {
                                    w.navigate(Place::Project{id}, window, cx);
                                }))
                            .on_hover(cx.listener<bool>([id](Workspace& w, bool const& over, vorn::Window&, vorn::Context<Workspace>& cx) {
                                // The listener hears the pointer leave as well as enter; reading
                                // ahead on entering alone avoids a second read for the same pass
                                // over the row.
                                if (over) {
                                    w.read_project_ahead(id, cx);
                                }
                            }))
                            .on_mouse_down(vorn::MouseButton::right(),
                                           sidebars::menu_on_right_press(cx, [id](Workspace& w, vorn::Point<vorn::Pixels> at,
                                                                                  vorn::Window& window, vorn::Context<Workspace>& cx) {
                                               // Runs after the press has been dealt with, so the
                                               // position comes from the stored press event and not
                                               // from where the pointer is by then.
                                               w.open_project_menu(id, ui::menu_slot::Placement::at(at), window, cx);
                                           }));
        // The rows share one target name, and the project id given to `of` tells them apart, which
        // is how a single row can be looked up.
        return sidebars::list_row(row_height,
                                  vorn::into_any_element(ui::vael_target::VaelTarget("library.recent", std::move(row)).of(SharedString(id))));
    };
    // The heading sits beside the list and not in it, so it stays put while the rows scroll, and
    // flex_none keeps a long list from squeezing it.
    vorn::Div heading = ui::type_style(vorn::div()
                                           .flex()
                                           .items_center()
                                           .flex_none()
                                           .min_h(vorn::rems(1.75f))
                                           .p_x(vorn::rems(0.625f))
                                           .text_color(theme.palette().text_muted),
                                       theme::type_scale::small_medium, theme)
                            .child(vorn::div().overflow_hidden().whitespace_nowrap().text_ellipsis().child(SharedString::from_static("Recent")));
    // The list is given one height for all rows, so it must be the same value that list_row
    // receives in render_row. At a 16 px rem that is 29 px, which puts the row of index 10 at 290
    // px.
    vorn::Div list = vorn::uniform_list("recent-list", recent.size(), row_height, views_->recent_scroll, window, render_row)
                         .role(vorn::A11yRole::List)
                         .aria_label(SharedString::from_static("Recent projects"))
                         .flex_1()
                         .min_h(vorn::px(0))
                         .pb(vorn::rems(0.5f));
    // This column, the root and the list each set a zero minimum height. A flex item otherwise
    // refuses to shrink below its content, and a long list would push past the window instead of
    // scrolling.
    return vorn::into_any_element(std::move(root).child(vorn::div()
                                                            .id("recent-projects")
                                                            .flex()
                                                            .flex_col()
                                                            .flex_1()
                                                            .min_h(vorn::px(0))
                                                            .gap(vorn::rems(0.25f))
                                                            .mt(vorn::rems(1.0f))
                                                            .p_x(vorn::rems(0.625f))
                                                            .child(std::move(heading))
                                                            .child(std::move(list))));
}

}  // namespace workspace
