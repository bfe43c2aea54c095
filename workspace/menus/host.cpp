/*
 * Chooses the rows, owner and placement of the workspace's menus and hands them to `open_menu`,
 * and passes the opening and closing of popups on to the page view and the Vael menu state. Menus
 * opened from a button are placed by the bounds recorded in `panels_->anchors` and do not open
 * when there are none; the project and page menus take their placement from the caller. The
 * project and New project menus first ask `transfers_lock` for their notice, which may also
 * request a new read of the transfers' availability.
 */
#include <algorithm>

#include "ui/popup_opening.h"
#include "workspace/menus/menus.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

// The workspace's side of its one popup: what it opens, and what it does when one closes.
namespace workspace {

namespace {

using ui::menu_slot::Placement;

}  // namespace

void Workspace::menu_closed(menus::MenuOwner const& owner, vorn::Context<Workspace>& cx)
{
    // Whichever way the popup closed, the page has to hear of it here, or its options would go on
    // counting as open.
    if (owner.is<menus::MenuOwner::PageOptions>()) {
        show_options_open(false, cx);
    }
    if (owner.is<menus::MenuOwner::Vael>()) {
        vael_menu_shown(false, cx);
    }
}

void Workspace::menu_opened(menus::MenuOwner const& owner, vorn::Context<Workspace>& cx)
{
    // Passes the result of the comparison, not just true, so opening a popup of another owner
    // reports the Vael menu as not shown.
    vael_menu_shown(owner.is<menus::MenuOwner::Vael>(), cx);
}

void Workspace::show_options_open(bool open, vorn::Context<Workspace>& cx)
{
    if (writing_->open_page) {
        writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.set_options_open(open, c);
        });
    }
}

void Workspace::open_project_menu(library::ProjectId project, Placement anchor, vorn::Window& window,
                                  vorn::Context<Workspace>& cx)
{
    // Stays false when the list is not known yet or does not contain the project, so such a
    // project still gets a menu, with "Pin project" as its last row.
    bool pinned = false;
    if (auto const* list = cx.read_entity(views_->library).projects().known()) {
        auto const found = std::ranges::find(*list, project, &library::Project::id);
        pinned = found != list->end() && found->is_pinned;
    }
    auto const notice = transfers_lock(cx);
    // The rows copy the id before the next line moves it into the owner. Building them after the
    // move would give every command a moved-from id.
    auto rows = menus::project_menu(project, pinned, notice);
    open_menu(menus::MenuOwner::Project{std::move(project)}, anchor, std::move(rows), window, cx);
}

void Workspace::open_page_menu(library::PageId page, Placement anchor, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The check for an open page comes first because the view may only be read when there is one.
    bool const open_page = writing_->open_page && cx.read_entity(writing_->open_page->view).page().id == page;
    auto rows = menus::page_menu(page, open_page);
    open_menu(menus::MenuOwner::Page{std::move(page)}, anchor, std::move(rows), window, cx);
}

void Workspace::project_menu_button(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const bounds = panels_->anchors.get("project-menu-" + project);
    if (!bounds) {
        return;
    }
    open_project_menu(project, Placement::below_end(*bounds), window, cx);
    // `open_menu` may refuse, for example just after a press outside closed this same menu. The
    // entrance is set only when the popup now open belongs to this project, so no other popup
    // picks it up.
    if (auto& open = panels_->menu_slot.open; open && open->owner == menus::MenuOwner{menus::MenuOwner::Project{project}}) {
        open->motion = menus::project_menu_entrance;
    }
}

void Workspace::open_project_actions(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    if (auto const bounds = panels_->anchors.get("project-actions")) {
        open_menu(menus::MenuOwner::ProjectActions{}, Placement::beside(*bounds), menus::project_actions_menu(project), window, cx);
    }
}

void Workspace::open_new_project_menu(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const bounds = panels_->anchors.get("new-project");
    if (!bounds) {
        return;
    }
    auto const notice = transfers_lock(cx);
    open_menu(menus::MenuOwner::NewProject{}, Placement::beside(*bounds), menus::new_project_menu(notice), window, cx);
}

std::optional<std::string_view> Workspace::transfers_lock(vorn::Context<Workspace>& cx)
{
    auto const lock = menus::transfers_lock(cx.read_entity(*panels_->transfers).availability(), cx->background_executor().now());
    // The notice was worked out before this read is requested, so the menu being opened shows what
    // was known until now; a later answer shows the next time a menu opens.
    if (lock.read) {
        read_transfer_availability(cx);
    }
    return lock.notice;
}

}  // namespace workspace
