// The workspace's popups, dialogs and panels.

#include "workspace/parts/panels.h"

#include "workspace/workspace.h"

namespace workspace {

// Gives the workspace's callers access to its popups, dialogs and panels, whose state lives in one
// shared part. What may be closed comes back as a null pointer or an empty optional; transfers,
// sharing and the panel beside the page are dereferenced unchecked, so they must be filled before
// their accessors are called.
ui::menu_slot::MenuSlot<menus::MenuOwner>& Workspace::menu_slot() { return panels_->menu_slot; }

ui::menu_slot::MenuSlot<menus::MenuOwner> const& Workspace::menu_slot() const { return panels_->menu_slot; }

menus::MenuOwner const* Workspace::menu_owner() const
{
    auto const& open = panels_->menu_slot.open;
    // Points into the slot itself, so it must not be kept past a change of the open menu.
    return open ? &open->owner : nullptr;
}

ui::anchors::Anchors const& Workspace::anchors() const { return panels_->anchors; }

vorn::Entity<transfers::Transfers> const& Workspace::transfers() const { return *panels_->transfers; }

vorn::Entity<sharing::Sharing> const& Workspace::sharing() const { return *panels_->sharing; }

vorn::Entity<side_panel::beside::Beside> const& Workspace::beside() const { return *panels_->beside; }

std::optional<confirmation::Confirmation> const& Workspace::confirmation() const { return panels_->confirmation; }

std::optional<vorn::Entity<shell::feedback::FeedbackDialog>> Workspace::feedback() const
{
    auto const& feedback = panels_->feedback;
    // The caller gets the dialog's entity without the subscription stored beside it.
    return feedback ? std::optional(feedback->dialog) : std::nullopt;
}

std::optional<vorn::Entity<search::palette::SearchPalette>> Workspace::search_palette() const
{
    auto const& search = panels_->search;
    return search ? std::optional(search->palette) : std::nullopt;
}

}  // namespace workspace
