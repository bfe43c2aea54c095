// The open page's options menu.

#include "workspace/page_options/page_options.h"

#include "editor/appearance.h"
#include "ui/pressed_outside.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/window_input/window_input.h"
#include "workspace/commands/actions.h"
#include "workspace/page_options/actions.h"
#include "workspace/transfers/actions.h"
#include "workspace/writing_record/actions.h"

namespace workspace::page_options {

namespace {

// Leaves the focus where it is when the window has no input.
void focus(vorn::Window& window, vorn::FocusHandle const& handle, vorn::App& app)
{
    if (vorn::WindowInput* input = window.input()) {
        input->focus(handle, app);
    }
}

}  // namespace

// Gives the menu a focus handle of its own but does not move the focus to it. `selected` starts
// empty, so no row is highlighted until the arrows are used.
PageOptions::PageOptions(Opening opening, vorn::App& app)
    : project(std::move(opening.project)),
      page(std::move(opening.page)),
      edited_at(opening.edited_at),
      edited_by(std::move(opening.edited_by)),
      word_count(opening.word_count),
      return_focus(std::move(opening.return_focus)),
      anchors(std::move(opening.anchors)),
      placement(opening.placement),
      minimal(opening.minimal),
      focus_handle_(app.focus_handle())
{
}

// The cases follow the order of `rows`, so a row moved there must move here too. `appearance_row`
// has no case and falls to the null result, as does an index past the end.
std::unique_ptr<vorn::Action> PageOptions::action_of(std::size_t row) const
{
    switch (row) {
    case 0:
        return std::make_unique<ShareProject>(project, placement);
    case 1:
        return std::make_unique<writing_record::OpenWritingRecord>(project, page);
    case 2:
        return std::make_unique<transfers::ImportManuscript>(project);
    case 3:
        return std::make_unique<transfers::ExportProject>(project);
    case 4:
        return std::make_unique<commands::DuplicateProject>(project);
    case 5:
        return std::make_unique<commands::TrashProject>(project);
    case minimal_row:
        return std::make_unique<ToggleMinimalMode>();
    default:
        return nullptr;
    }
}

void PageOptions::choose(std::size_t row, vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    if (row == appearance_row) {
        appearance_open = !appearance_open;
        // A list left open would otherwise reappear when the panel is next opened.
        open_select.reset();
        // Returns the focus to the menu, so that the arrows and Escape go on working after a
        // click.
        focus(window, focus_handle_, cx);
        cx.notify();
        return;
    }
    // Built before closing, so a row without an action returns early and leaves the menu open.
    std::unique_ptr<vorn::Action> action = action_of(row);
    if (!action) {
        return;
    }
    close(window, cx);
    window.dispatch_action(std::move(action), cx);
}

void PageOptions::select_next(vorn::Context<PageOptions>& cx)
{
    // Wraps round: from row 7, the last of eight, to row 0. With nothing selected it starts at row
    // 0.
    selected = selected ? (*selected + 1) % rows.size() : 0;
    cx.notify();
}

void PageOptions::select_previous(vorn::Context<PageOptions>& cx)
{
    // Row 0 and no selection both lead to the last row, 7; testing for 0 first keeps the unsigned
    // index from going below zero.
    selected = selected && *selected > 0 ? *selected - 1 : rows.size() - 1;
    cx.notify();
}

void PageOptions::choose_selected(vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    if (selected) {
        choose(*selected, window, cx);
    }
}

void PageOptions::dismiss(vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    // Each call takes one branch, innermost layer first, so closing everything from an open list
    // takes three calls.
    if (open_select) {
        open_select.reset();
        cx.notify();
    } else if (appearance_open) {
        appearance_open = false;
        // Puts the highlight on the row the panel belongs to, so the arrows go on from there.
        selected = appearance_row;
        focus(window, focus_handle_, cx);
        cx.notify();
    } else {
        close(window, cx);
    }
}

void PageOptions::pressed_outside(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    // The list's bounds count only while a list is open; bounds left from an earlier one must not
    // swallow a press.
    if (open_select) {
        if (auto const list = anchors.get("appearance-choices"); list && list->contains(event.position)) {
            return;
        }
    }
    // Emitted in addition to the `DismissEvent` from `close`, and before it, so a listener can
    // tell this way of closing from Escape or a chosen row.
    cx.emit(ui::menu_slot::PressedOutside{});
    close(window, cx);
}

void PageOptions::toggle_select(SelectIndex select, vorn::Context<PageOptions>& cx)
{
    // With Font open, a click on Size leaves Size open, and a second click on Size leaves none.
    open_select = open_select == select ? std::nullopt : std::optional(select);
    cx.notify();
}

void PageOptions::close_choices(vorn::Context<PageOptions>& cx)
{
    // Left presses in the panel come through here even with no list open; the test spares those a
    // redraw.
    if (open_select) {
        open_select.reset();
        cx.notify();
    }
}

void PageOptions::choose_value(SelectIndex select, std::uint8_t index, vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    // Closes the list alone. The panel stays open and the focus is not given back, so further
    // settings can be changed in a row.
    open_select.reset();
    switch (select) {
    case SelectIndex::Font:
        window.dispatch_action(std::make_unique<editor::appearance::SetFont>(index), cx);
        break;
    case SelectIndex::Size:
        window.dispatch_action(std::make_unique<editor::appearance::SetTextSize>(index), cx);
        break;
    case SelectIndex::Width:
        window.dispatch_action(std::make_unique<editor::appearance::SetTextWidth>(index), cx);
        break;
    }
    cx.notify();
}

// By the time this returns, the focus request has been made. `choose` relies on that when it
// dispatches its action right after.
void PageOptions::close(vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    cx.emit(vorn::DismissEvent{});
    focus(window, return_focus, cx);
}

}  // namespace workspace::page_options
