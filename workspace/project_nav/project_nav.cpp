// The sidebar inside a project.

#include "workspace/project_nav/project_nav.h"

#include <algorithm>

#include <fmt/format.h>

#include "ui/cached_part.h"
#include "ui/chrome_button.h"
#include "ui/focus.h"
#include "ui/input.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/text.h"
#include "vorn/elements/uniform_list.h"
#include "workspace/commands/actions.h"
#include "workspace/parts/parts.h"
#include "workspace/shell/nav_row.h"
#include "workspace/sidebars/rows.h"
#include "workspace/titles.h"
#include "workspace/workspace.h"

namespace workspace::project_nav {

// Draws the project sidebar from two sources: the library entity, for titles, pages and rename
// state, and a small `Shown` value that the workspace passes in before each drawing. Replacing
// `Shown` tells whether it changed, and that answer goes with the view to the cached part. Clicks
// go back to the workspace through a weak handle or as dispatched actions, so the sidebar changes
// no project data itself. Button ids, group names and anchor names are matched by text between the
// functions and have to stay equal.
vorn::Div sidebar_note(vorn::ElementId id, util::SharedString message, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return ui::type_style(vorn::div().id(std::move(id)).p_x(vorn::rems(0.625f)).text_color(theme.palette().danger_text),
                          theme::type_scale::small, theme)
        .child(std::move(message));
}

namespace {

using navigation::Place;
using util::SharedString;

// Gives an empty string both while the project list is not yet known and when the project is not
// in it; `render` passes either through `shown_title`.
std::string project_title(library::Library const& library, library::ProjectId const& project)
{
    if (auto const* list = library.projects().known()) {
        if (auto found = std::ranges::find(*list, project, &library::Project::id); found != list->end()) {
            return found->title;
        }
    }
    return {};
}

// A row's buttons, shown while the pointer is over the row, while their menu is open, and while the
// keyboard is on one of them, which no pointer hovers.
vorn::Div row_actions(std::string_view group, bool shown)
{
    vorn::Div actions = vorn::div().flex().items_center().flex_none();
    if (shown) {
        return actions;
    }
    // Hidden by opacity and not removed, so the buttons keep their room in the row and the title
    // does not shift when the pointer arrives. `group` must be the name given to the enclosing
    // row's `group`, or hovering will not reveal them.
    return std::move(actions).opacity(0.0f).group_hover(SharedString(group), [](vorn::StyleRefinement s) {
        s.opacity = 1.0f;
        return s;
    });
}

// A listener that runs `f(Workspace&, Event const&, Window&, Context<Workspace>&)` while the
// workspace lives: the sidebar's rows act on the workspace, not on the sidebar.
template <typename Event, typename F>
auto on_workspace(vorn::WeakEntity<Workspace> const& workspace, F f)
{
    // The closure owns `f` and holds the workspace weakly, so a click after the workspace has gone
    // does nothing. It is not mutable, so `f` is called as a constant and a handler that changes
    // its own captures would not compile.
    return [workspace, f = std::move(f)](Event const& event, vorn::Window& window, vorn::App& app) {
        (void)workspace.update(app, [&](Workspace& w, vorn::Context<Workspace>& cx) { f(w, event, window, cx); });
    };
}

bool holds_focus(char const* id, vorn::Window& window, vorn::App& app)
{
    // Looks up the tab stop under the button's id and compares it with the window's focus. The id
    // must be the one the button is built with, and a literal, since `from_static` is meant for
    // text that lives as long as the program.
    return window.focused() == ui::tab_stop(vorn::ElementId(SharedString::from_static(id)), window, app).id();
}

}  // namespace

// Nothing here names a project: `shown_` is filled by `show`, which has to run before the first
// drawing. The workspace owns this view, so the handle back to it is weak and the two do not keep
// each other alive.
ProjectNav::ProjectNav(vorn::WeakEntity<Workspace> workspace, vorn::Entity<library::Library> library, ui::anchors::Anchors anchors,
                       vorn::ScrollHandle pages_scroll, vorn::AnyView banner)
    : workspace_(std::move(workspace)),
      library_(std::move(library)),
      anchors_(std::move(anchors)),
      pages_scroll_(std::move(pages_scroll)),
      banner_(std::move(banner))
{
}

bool ProjectNav::show(Shown shown)
{
    // The result steers the cached drawing, so whatever the rows take from `shown_` must count in
    // this comparison. A value left out of it could change without being reported.
    if (shown == shown_) {
        return false;
    }
    shown_ = std::move(shown);
    return true;
}

// `changed` should be the answer of the `show` call made for this drawing. The style lets the
// cached part fill the column and shrink below its content, as the view's own root does.
vorn::AnyElement as_element(vorn::Entity<ProjectNav> const& nav, bool changed)
{
    return ui::cached_part::as_element(vorn::AnyView(nav), changed, vorn::div().flex().flex_col().flex_1().min_h(vorn::px(0)).style());
}

// Builds the title, which starts a rename when clicked, and the two buttons beside it. `render`
// leaves it out while this project's name is being edited.
vorn::Div ProjectNav::header(SharedString const& title, vorn::Window& window, vorn::Context<ProjectNav>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    // A reference into `shown_`, which a later `show` replaces; the listeners below capture
    // `project` by value and so keep their own id.
    library::ProjectId const& project = shown_.project;
    vorn::Div name = ui::type_style(vorn::div()
                                        .id("project-title")
                                        .role(vorn::A11yRole::Button)
                                        .aria_label(SharedString(fmt::format("Rename project {}", title.view())))
                                        .flex()
                                        .items_center()
                                        .flex_1()
                                        .min_w(vorn::px(0))
                                        .h_full()
                                        .p_x(vorn::rems(0.625f))
                                        .text_color(theme.palette().text_muted)
                                        .cursor_pointer(),
                                    theme::type_scale::body, theme)
                         .child(sidebars::faded_title(title))
                         .on_click(on_workspace<vorn::ClickEvent>(workspace_, [project](Workspace& w, vorn::ClickEvent const&, vorn::Window& window,
                                                                                        vorn::Context<Workspace>& cx) { w.rename_project(project, window, cx); }));
    // Uses the id given to the title above, so that the keyboard stop and the element belong
    // together. The measure is half a rem in pixels, for example 8 when a rem is 16.
    name = ui::reachable(std::move(name).relative(), "project-title", 0.5f * window.rem_size().value, window, cx);
    ui::chrome_button::ChromeButton more("project-actions", SharedString(fmt::format("Project actions for {}", title.view())),
                                         ui::icon::IconName::Dots);
    more.selected = shown_.actions_open;
    more.expanded = shown_.actions_open;
    more.on_click = on_workspace<vorn::ClickEvent>(workspace_, [project](Workspace& w, vorn::ClickEvent const&, vorn::Window& window,
                                                                         vorn::Context<Workspace>& cx) { w.open_project_actions(project, window, cx); });
    ui::chrome_button::ChromeButton add("project-new-page", SharedString(fmt::format("New page in {}", title.view())),
                                        ui::icon::IconName::Compose);
    // Sends the action through the window instead of calling the workspace, as the "New page" row
    // in `render` does, so both arrive at the same handler.
    add.on_click = [](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<commands::NewPage>(), app);
    };
    // Either button's focus reveals both, so tabbing from one to the other does not make them
    // vanish. The open menu counts too, because the pointer has usually left the header by then.
    vorn::Div actions = row_actions("project-header", shown_.actions_open || holds_focus("project-actions", window, cx) ||
                                                          holds_focus("project-new-page", window, cx))
                            .gap(vorn::rems(0.125f))
                            .pr(vorn::rems(0.125f))
                            .child(vorn::div().relative().child(anchors_.probe(SharedString::from_static("project-actions"))).child(std::move(more).render(window, cx)))
                            .child(std::move(add).render(window, cx));
    return vorn::div()
        .flex()
        .items_center()
        .relative()
        .flex_none()
        .h(vorn::rems(2.0f))
        .group(SharedString::from_static("project-header"))
        .child(ui::vael_target::VaelTarget("project.rename", std::move(name)).label(SharedString::from_static("Rename the project")))
        .child(std::move(actions));
}

// Draws one page of the list. The open page differs from the others in three ways: its menu button
// is a target of its own, it is not read ahead, and the row carries the current-page target.
vorn::AnyElement ProjectNav::page_row(library::Page const& listed, bool is_current, vorn::Window& window, vorn::Context<ProjectNav>& cx)
{
    library::ProjectId const& project = shown_.project;
    library::PageId const& id = listed.id;
    // `menu_page` is empty when no page menu is open, and an empty optional equals no id.
    bool const menu_open = shown_.menu_page == id;
    SharedString const page_title = shown_title(listed.title);
    // One id for the button, the focus check and the anchor probe, and the click handler finds the
    // button's place under it. It holds the page id, so rows do not share an anchor.
    SharedString const menu_id(fmt::format("page-menu-{}", id));

    ui::chrome_button::ChromeButton more(vorn::ElementId(menu_id), SharedString(fmt::format("Open actions for {}", page_title.view())),
                                         ui::icon::IconName::Dots);
    more.selected = menu_open;
    more.expanded = menu_open;
    more.on_click = on_workspace<vorn::ClickEvent>(
        workspace_, [id, menu_id, anchors = anchors_](Workspace& w, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<Workspace>& cx) {
            // The bounds are looked up at the click, not at drawing, so the menu opens where the
            // button is after any scrolling. Without recorded bounds no menu opens.
            if (auto const bounds = anchors.get(menu_id.view())) {
                w.open_page_menu(id, ui::menu_slot::Placement::beside(*bounds), window, cx);
            }
        });
    vorn::AnyElement button = std::move(more).render(window, cx);
    // Wrapped for one row alone, so the target name "project.current-page.actions" stands for a
    // single button however many pages are listed.
    if (is_current) {
        button = vorn::into_any_element(ui::vael_target::VaelTarget("project.current-page.actions", std::move(button))
                                            .label(SharedString::from_static("Open the page's actions")));
    }
    bool const menu_focused = window.focused() == ui::tab_stop(vorn::ElementId(menu_id), window, cx).id();
    vorn::Div actions = row_actions("page-row", menu_open || menu_focused).relative().child(anchors_.probe(menu_id)).child(std::move(button));

    vorn::ElementId const row_id(SharedString(fmt::format("page-{}", id)));
    // A row is also highlighted while its menu is open, which shows what the menu acts on. The
    // accessible `selected` state below follows the open page alone.
    vorn::Div row = ui::reachable(shell::row_frame(row_id, is_current || menu_open, cx), row_id, 0.5f * window.rem_size().value, window, cx)
                        .role(vorn::A11yRole::ListItem)
                        .aria_label(page_title)
                        .aria([is_current](vorn::AriaProperties& aria) { aria.selected = is_current; })
                        .pl(vorn::rems(0.625f))
                        .pr(vorn::rems(0.125f))
                        .group(SharedString::from_static("page-row"))
                        .child(sidebars::faded_title(page_title))
                        .child(std::move(actions))
                        .on_click(on_workspace<vorn::ClickEvent>(workspace_, [project, id](Workspace& w, vorn::ClickEvent const&, vorn::Window& window,
                                                                                           vorn::Context<Workspace>& cx) {
                            w.navigate(Place::Page{project, id}, window, cx);
                        }))
                        .on_mouse_down(vorn::MouseButton::right(),
                                       sidebars::menu_on_right_press(workspace_, [id](Workspace& w, vorn::Point<vorn::Pixels> at, vorn::Window& window,
                                                                                      vorn::Context<Workspace>& cx) {
                                           // A right press places the menu at the pointer, whereas
                                           // the button's menu opens beside the button.
                                           w.open_page_menu(id, ui::menu_slot::Placement::at(at), window, cx);
                                       }));
    // Starts reading a page as soon as the pointer enters its row, so that a click may find it
    // already there. Leaving the row also fires the listener, with false, and is ignored.
    if (!is_current) {
        row = std::move(row).on_hover(on_workspace<bool>(workspace_, [project, id](Workspace& w, bool const& over, vorn::Window&, vorn::Context<Workspace>& cx) {
            if (over) {
                w.read_page_ahead(project, id, cx);
            }
        }));
    }
    // The other rows share the name "project.page" and are told apart by the page id given to
    // `of`.
    return is_current ? vorn::into_any_element(ui::vael_target::VaelTarget("project.current-page", std::move(row))
                                                   .label(SharedString::from_static("Return to the writing page")))
                      : vorn::into_any_element(ui::vael_target::VaelTarget("project.page", std::move(row)).of(SharedString(id)));
}

vorn::AnyElement ProjectNav::render(vorn::Window& window, vorn::Context<ProjectNav>& cx)
{
    library::Library const& library = cx.read_entity(library_);
    library::ProjectId const& project = shown_.project;
    // The same title heads the sidebar and names the navigation region for assistive tools.
    SharedString const title = shown_title(project_title(library, project));

    // The navigation rows.
    shell::NavRow to_library("library", SharedString::from_static("Library"), ui::icon::IconName::Library);
    to_library.target = std::pair{"app.library", "Open the project library"};
    to_library.on_click = on_workspace<vorn::ClickEvent>(workspace_, [](Workspace& w, vorn::ClickEvent const&, vorn::Window& window,
                                                                         vorn::Context<Workspace>& cx) { w.navigate(Place::Library{}, window, cx); });
    shell::NavRow canvas("canvas", SharedString::from_static("Canvas"), ui::icon::IconName::Flow);
    canvas.target = std::pair{"app.canvas", "Open the project canvas"};
    // Comes from the workspace's current place by way of `Shown`, so navigating to or from the
    // canvas makes `show` report a change.
    canvas.selected = shown_.canvas_open;
    canvas.on_click = on_workspace<vorn::ClickEvent>(workspace_, [project](Workspace& w, vorn::ClickEvent const&, vorn::Window& window,
                                                                           vorn::Context<Workspace>& cx) { w.navigate(Place::Canvas{project}, window, cx); });
    shell::NavRow page("new-page", SharedString::from_static("New page"), ui::icon::IconName::Compose);
    page.target = std::pair{"project.new-page", "Create a new page"};
    page.on_click = [](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        window.dispatch_action(std::make_unique<commands::NewPage>(), app);
    };
    vorn::Div navigation = sidebars::navigation_rows()
                               .child(std::move(to_library).render(window, cx))
                               .child(std::move(canvas).render(window, cx))
                               .child(std::move(page).render(window, cx));

    // The header, or the rename field in its place.
    vorn::Div block = vorn::div()
                          .flex()
                          .flex_col()
                          .flex_1()
                          .min_h(vorn::px(0))
                          .mt(vorn::rems(1.0f))
                          .p_x(vorn::rems(0.625f))
                          .pb(vorn::rems(1.25f))
                          .gap(vorn::rems(0.25f));
    // Null when no rename is going on and also when the rename is in a state other than editing;
    // both leave the header in place.
    auto const* editing = library.renaming() ? std::get_if<library::rename::Editing>(&*library.renaming()) : nullptr;
    // The library's rename may belong to another project, and then this sidebar keeps its header.
    if (editing && editing->project == project) {
        block = std::move(block).child(vorn::div()
                                           .id("project-rename")
                                           .flex()
                                           .items_center()
                                           .flex_none()
                                           .h(vorn::rems(2.0f))
                                           .child(ui::input::Input(editing->field).render(window, cx)));
    } else {
        block = std::move(block).child(header(title, window, cx));
    }
    // Tested apart from the branch above, so the message can stand below the field while editing
    // or below the header afterwards.
    if (auto const& failure = library.rename_failure()) {
        block = std::move(block).child(sidebar_note("project-rename-failed", SharedString(*failure), cx));
    }
    auto const& open = library.open();
    // The library's open project can differ from the one this sidebar shows. Its pages and its
    // failure are used only when the two agree, so one project's pages never appear under
    // another's title.
    bool const listing_here = open && open->project == project;
    if (listing_here) {
        // A failed listing adds a note and does not stop the drawing: pages already known are
        // still listed below it.
        if (auto const* failure = open->pages.asking.failure()) {
            block = std::move(block).child(sidebar_note("pages-failed", SharedString(*failure), cx));
        }
    }

    // The pages: only the rows in view are drawn, so a long project costs what a short one does.
    std::vector<library::Page> const* pages = listing_here ? open->pages.known() : nullptr;
    std::optional<library::PageId> const current = library.open_page() ? std::optional(library.open_page()->id) : std::nullopt;
    vorn::Pixels const row_height = sidebars::row_height(window);
    // With no known pages the count is zero, so `render_row` has no index to be called with and
    // `pages` is not dereferenced while null.
    std::size_t const count = pages ? pages->size() : 0;
    auto render_row = [&](std::size_t index) {
        library::Page const& listed = (*pages)[index];
        // `current` is empty when no page is open, and the comparison is then false for each row.
        return sidebars::list_row(row_height, page_row(listed, current == listed.id, window, cx));
    };
    block = std::move(block).child(vorn::uniform_list("pages", count, row_height, pages_scroll_, window, render_row)
                                       .role(vorn::A11yRole::List)
                                       .aria_label(SharedString::from_static("Pages"))
                                       .flex_1()
                                       .min_h(vorn::px(0)));

    return vorn::into_any_element(vorn::div()
                                      .id("project-navigation")
                                      .role(vorn::A11yRole::Navigation)
                                      .aria_label(title)
                                      .flex()
                                      .flex_col()
                                      .flex_1()
                                      .min_h(vorn::px(0))
                                      .child(vorn::div().p_x(vorn::rems(0.5f)).child(banner_))
                                      .child(std::move(navigation))
                                      .child(std::move(block)));
}

}  // namespace workspace::project_nav

namespace workspace {

// Makes the view on the first call and afterwards hands it a fresh `Shown` at each drawing,
// returning it as a cached element.
vorn::AnyElement Workspace::render_project_nav(library::ProjectId const& project, vorn::Window&, vorn::Context<Workspace>& cx)
{
    // The view is reused when the project changes, since the project arrives with `Shown` and not
    // through the constructor. The scroll handle and anchors passed here are likewise the same
    // ones for all projects.
    if (!views_->project_nav) {
        views_->project_nav = cx.new_entity<project_nav::ProjectNav>([&](vorn::Context<project_nav::ProjectNav>&) {
            return project_nav::ProjectNav(cx.weak_entity(), views_->library, panels_->anchors, views_->pages_scroll,
                                           vorn::AnyView(panels_->transfer_banners->inline_strip));
        });
    }
    // Null when no menu is open, which is why both uses below test it before asking what kind of
    // owner it is.
    menus::MenuOwner const* owner = menu_owner();
    project_nav::Shown shown{
        .project = project,
        .canvas_open = navigation_->history.current == navigation::Place{navigation::Place::Canvas{project}},
        .actions_open = owner && owner->is<menus::MenuOwner::ProjectActions>(),
        .menu_page = owner && owner->is<menus::MenuOwner::Page>() ? std::optional(owner->as<menus::MenuOwner::Page>()->page) : std::nullopt,
    };
    // Must come before `as_element`, so that the view already holds the new state when it is drawn
    // and `changed` describes that same state.
    bool const changed = views_->project_nav->update(cx, [&](project_nav::ProjectNav& nav, vorn::Context<project_nav::ProjectNav>&) {
        return nav.show(std::move(shown));
    });
    return project_nav::as_element(*views_->project_nav, changed);
}

}  // namespace workspace
