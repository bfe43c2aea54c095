// The application menus.

#include "orlith/menus/menus.h"

#include "editor/actions.h"
#include "orlith/commands/commands.h"
#include "orlith/zoom/zoom.h"
#include "ui/text_editing/actions.h"
#include "vorn/app/app.h"
#include "workspace/commands/actions.h"
#include "workspace/search/actions.h"
#include "workspace/search/palette.h"

namespace orlith::menus {

namespace {

using vorn::MenuItem;
using vorn::StandardEdit;

// Builds a fresh menu model on each call from literal names and typed actions: application_menus
// gathers the results of item into vectors, and menu wraps each vector under its title. An entry
// carries an action value rather than a callback, so nothing here runs a command. The order of the
// push_back calls is the order of the model. The app is consulted once, for workspace search, and
// a model already returned does not follow later changes to that.
vorn::Menu menu(char const* name, std::vector<MenuItem> items)
{
    return vorn::Menu(util::SharedString::from_static(name)).items(std::move(items));
}

// The action's type is deduced, so a menu can pass any action struct by value. `edit` stays empty
// unless the entry stands for one of the standard editing commands.
template <typename A>
MenuItem item(char const* name, A action, std::optional<StandardEdit> edit = std::nullopt)
{
    return MenuItem::action(util::SharedString::from_static(name), std::move(action), edit);
}

}  // namespace

std::vector<vorn::Menu> application_menus(vorn::App const& app)
{
    // This list is filled outside the other menus' pattern because one entry depends on `app`; the
    // remaining menus are fixed and come from captureless lambdas called on the spot.
    std::vector<MenuItem> file;
    file.push_back(item("New Project", workspace::commands::NewProject{}));
    // Only the presence of the global counts, not anything it holds. Without it the File menu has
    // three entries, separator included; with it, four.
    if (app.has_global<workspace::search::ShowSearch>()) {
        file.push_back(item("Search Writing\u2026", workspace::search::SearchWriting{}));
    }
    file.push_back(MenuItem::separator());
    file.push_back(item("Close Window", CloseWindow{}));

    std::vector<vorn::Menu> menus;
    menus.push_back(menu("Orlith", [] {
        std::vector<MenuItem> items;
        items.push_back(item("About Orlith", About{}));
        items.push_back(MenuItem::separator());
        items.push_back(item("Settings\u2026", workspace::commands::OpenSettings{}));
        items.push_back(MenuItem::separator());
        items.push_back(MenuItem::os_submenu(util::SharedString::from_static("Services"), vorn::OsMenuKind::Services));
        // Hide Orlith, Hide Others and Show All have no counterpart on this desktop and are not
        // offered.
        items.push_back(MenuItem::separator());
        items.push_back(item("Quit Orlith", Quit{}));
        return items;
    }()));
    menus.push_back(menu("File", std::move(file)));
    menus.push_back(menu("Edit", [] {
        std::vector<MenuItem> items;
        items.push_back(item("Undo", editor::actions::Undo{}, StandardEdit::Undo));
        items.push_back(item("Redo", editor::actions::Redo{}, StandardEdit::Redo));
        items.push_back(MenuItem::separator());
        items.push_back(item("Cut", ui::text_editing::Cut{}, StandardEdit::Cut));
        items.push_back(item("Copy", ui::text_editing::Copy{}, StandardEdit::Copy));
        items.push_back(item("Paste", ui::text_editing::Paste{}, StandardEdit::Paste));
        // Passes no StandardEdit, unlike its neighbours, so this entry is tied to its action
        // alone.
        items.push_back(item("Paste and Match Style", editor::actions::PasteAsPlainText{}));
        items.push_back(item("Select All", ui::text_editing::SelectAll{}, StandardEdit::SelectAll));
        return items;
    }()));
    menus.push_back(menu("View", [] {
        std::vector<MenuItem> items;
        items.push_back(item("Actual Size", zoom::ResetZoom{}));
        items.push_back(item("Zoom In", zoom::ZoomIn{}));
        items.push_back(item("Zoom Out", zoom::ZoomOut{}));
        return items;
    }()));
    menus.push_back(menu("Window", [] {
        std::vector<MenuItem> items;
        items.push_back(item("Minimize", Minimize{}));
        items.push_back(item("Zoom", Zoom{}));
        return items;
    }()));
    menus.push_back(menu("Help", [] {
        std::vector<MenuItem> items;
        items.push_back(item("Orlith Help", OpenHelp{}));
        items.push_back(item("Contact Support", ContactSupport{}));
        return items;
    }()));
    return menus;
}

}  // namespace orlith::menus
