// The rows of the workspace's own menus.

#include "workspace/menus/menus.h"

#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/transfers_lock.h"
#include "workspace/transfers/actions.h"

namespace workspace::menus {

namespace {

using ui::context_menu::ContextMenu;
using util::SharedString;

// A transfer row names the lock in its label, so it shows no trailing lock of its own.
ContextMenu transfer_row(ContextMenu menu, std::string_view label, std::optional<std::string_view> notice,
                         std::shared_ptr<vorn::Action const> action)
{
    // The action arrives already boxed because the callers pass different types, `ExportProject`
    // and `ImportManuscript`.
    menu = std::move(menu).boxed_item(SharedString(transfer_label(label, notice)), std::move(action));
    if (notice) {
        // Applies to the row added last, so it has to follow `boxed_item` directly.
        menu = std::move(menu).trailing_icon(ui::menu_row::TrailingIcon::none());
    }
    return menu;
}

}  // namespace

// The returned function keeps `pinned` and `notice` as they were when the menu was asked for.
// `notice` is only a view, so the text behind it must outlive that function.
ui::context_menu::BuildFn project_menu(api::projects::ProjectId project, bool pinned, std::optional<std::string_view> notice)
{
    // The lambda is not mutable, so the captured id is const and each command takes its own copy;
    // moving it into one of them is not possible here.
    return [project = std::move(project), pinned, notice](ContextMenu menu, vorn::Window&, vorn::App&) {
        menu = std::move(menu)
                   .label(SharedString::from_static("Project options"))
                   .min_width(project_menu_width)
                   .item(SharedString::from_static("Rename project"), commands::RenameProject(project));
        // `transfer_row` is a free function and not a builder method, so the chain is split around
        // it. Rows appear in the order they are added, which puts Export second.
        menu = transfer_row(std::move(menu), "Export…", notice, std::make_shared<transfers::ExportProject>(project));
        // The last row sends the same `TogglePin` whichever label it shows: with `pinned` true it
        // reads "Unpin project", otherwise "Pin project".
        return std::move(menu)
            .item(SharedString::from_static("Delete"), commands::DeleteProject(project))
            .item(SharedString::from_static("Duplicate project"), commands::DuplicateProject(project))
            .item(SharedString::from_static(pinned ? "Unpin project" : "Pin project"), commands::TogglePin(project));
    };
}

ui::context_menu::BuildFn page_menu(api::pages::PageId page, bool open_page)
{
    return [page = std::move(page), open_page](ContextMenu menu, vorn::Window&, vorn::App&) {
        menu = std::move(menu)
                   .label(SharedString::from_static("Page actions"))
                   .item(SharedString::from_static("Rename"), commands::RenamePage(page))
                   .item(SharedString::from_static("Delete"), commands::DeletePage(page))
                   .tone(ui::menu_row::Tone::Danger);
        // The mark goes on the row added last, which is Delete. A row added between the chain
        // above and this call would take the mark instead.
        if (open_page) {
            menu = std::move(menu).marked(
                ui::vael_target::mark("project.current-page.delete", SharedString::from_static("Delete the page")));
        }
        return menu;
    };
}

ui::context_menu::BuildFn project_actions_menu(api::projects::ProjectId project)
{
    return [project = std::move(project)](ContextMenu menu, vorn::Window&, vorn::App&) {
        // Dispatches the same `RenameProject` as the project menu, under the shorter label.
        return std::move(menu).label(SharedString::from_static("Project actions")).item(SharedString::from_static("Rename"), commands::RenameProject(project));
    };
}

ui::context_menu::BuildFn new_project_menu(std::optional<std::string_view> notice)
{
    return [notice](ContextMenu menu, vorn::Window&, vorn::App&) {
        // `marked` has to come before the Import row is added, since it marks the latest row and
        // the target stands for creating a draft.
        menu = std::move(menu)
                   .item(SharedString::from_static("New draft"), commands::NewProject())
                   .marked(ui::vael_target::mark("library.create_draft", SharedString::from_static("Create a new draft project")));
        return transfer_row(std::move(menu), "Import", notice, std::make_shared<transfers::ImportManuscript>(std::nullopt));
    };
}

}  // namespace workspace::menus
