// Opening, typing into, scoping and closing the editor of one kept note.

#include <algorithm>

#include "ui/context_menu.h"
#include "ui/menu_slot.h"
#include "ui/popup_opening.h"
#include "vorn/window/window.h"
#include "workspace/library/library.h"
#include "workspace/settings/vael/vael.h"

namespace workspace::settings::vael {

namespace {

using api::vael::memory::Memory;
using ui::text_area::TextArea;

}  // namespace

// Runs the life of the editor of one kept note. Opening copies the note out of the loaded list
// into a draft, note_edit_, beside a text area that holds its text; typing and the scope menu then
// change the area and the draft, and closing drops both. Whether there is a conflict and whether a
// save is allowed are not stored: they are worked out when asked for, from the draft, the note as
// copied at opening and the list as it stands, so a re-read of the list can change either answer.
void VaelSettings::edit_note(std::string const& id, vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    if (!asked_.loaded()) {
        return;
    }
    auto found = std::ranges::find(asked_.list, id, &Memory::id);
    if (found == asked_.list.end()) {
        return;
    }
    // A copy, since the draft keeps it as its baseline while a later re-read may replace the list
    // that `found` points into.
    Memory const note = *found;
    auto area = cx.new_entity<TextArea>([&](vorn::Context<TextArea>& c) {
        TextArea made(util::SharedString::from_static("Note"), c);
        made.height = ui::text_area::Rows{3};
        made.content.replace(0, 0, note.content);
        made.content.select(0, 0);
        return made;
    });
    // Only an edit counts: the area's submit and cancel neither save nor close the editor.
    auto subscription = cx.subscribe(area, [](VaelSettings& pane, vorn::Entity<TextArea>, ui::text_area::TextAreaEvent const& event,
                                              vorn::Context<VaelSettings>& cx) {
        if (event == ui::text_area::TextAreaEvent::Changed) {
            pane.note_edited(cx);
        }
    });
    if (vorn::WindowInput* input = window.input()) {
        input->focus(cx.read_entity(area).focus_handle, cx);
    }
    notice_.reset();
    // Must follow the focus call, which still reads `area`; here it is moved away. The
    // subscription lives in the draft beside the area it listens to.
    note_edit_.emplace(note_edit::NoteEdit{note, note.project_id, std::nullopt, {}, std::move(area), std::move(subscription)});
    cx.notify();
}

void VaelSettings::note_edited(vorn::Context<VaelSettings>& cx)
{
    if (note_edit_) {
        // A message from a failed save is dropped at the next edit. A Conflict stays, since typing
        // does not bring the baseline up to the changed note's revision.
        if (std::holds_alternative<std::string>(note_edit_->problem)) {
            note_edit_->problem = std::monostate{};
        }
        std::size_t const count = note_edit::characters(note_edit::NoteEdit::content(note_edit_->area, cx));
        bool const invalid = count == 0 || count > note_edit::character_limit;
        note_edit_->area.update(cx, [&](TextArea& area, vorn::Context<TextArea>& c) {
            if (area.invalid != invalid) {
                area.invalid = invalid;
                c.notify();
            }
        });
    }
    cx.notify();
}

void VaelSettings::cancel_note_edit(vorn::Context<VaelSettings>& cx)
{
    // The running save's task is held in the draft, so resetting the draft now would destroy the
    // task with it.
    if (note_edit_ && note_edit_->saving) {
        return;
    }
    note_edit_.reset();
    cx.notify();
}

bool VaelSettings::note_conflict() const
{
    if (!note_edit_) {
        return false;
    }
    if (note_edit_->conflict_reported()) {
        return true;
    }
    if (!asked_.loaded()) {
        return false;
    }
    auto found = std::ranges::find(asked_.list, note_edit_->memory.id, &Memory::id);
    // A note gone from the list is no conflict here. With a baseline of revision 1 and a listed
    // revision of 5, it is one even before a save has been refused.
    return found != asked_.list.end() && found->revision != note_edit_->memory.revision;
}

bool VaelSettings::can_save_note(vorn::App& app) const
{
    if (!note_edit_ || note_edit_->saving || note_conflict()) {
        return false;
    }
    std::string const content = note_edit::NoteEdit::content(note_edit_->area, app);
    std::size_t const count = note_edit::characters(content);
    if (count == 0 || count > note_edit::character_limit) {
        return false;
    }
    // The trimmed text is compared, so blanks added around a note that had none do not count as a
    // change. A new scope alone is enough to save.
    return content != note_edit_->memory.content || note_edit_->project != note_edit_->memory.project_id;
}

void VaelSettings::open_scope_menu(vorn::Window& window, vorn::Context<VaelSettings>& cx)
{
    // The bounds come from the probe that render_note_editor places around the select under this
    // same key.
    auto const bounds = anchors_.get("vael-note-scope");
    if (!bounds || !note_edit_) {
        return;
    }
    auto const scopes = note_edit::scopes(cx.read_entity(library_));
    std::optional<std::string> const chosen = note_edit_->project;
    open_menu(VaelMenu::NoteScope, ui::menu_slot::Placement::below(*bounds),
              [scopes, chosen](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  for (auto const& scope : scopes) {
                      // Comparing optionals ticks "Every project" when both are empty. The chosen
                      // option's action comes back through the page's handler to choose_scope.
                      menu = std::move(menu).checked_option(util::SharedString(scope.title), scope.project == chosen,
                                                    note_edit::ChooseNoteScope(scope.project));
                  }
                  return menu;
              },
              window, cx);
}

void VaelSettings::choose_scope(note_edit::ChooseNoteScope const& action, vorn::Context<VaelSettings>& cx)
{
    if (!note_edit_) {
        return;
    }
    // The baseline's project_id is left alone, so picking the first project again undoes the
    // change.
    note_edit_->project = action.project;
    cx.notify();
}

}  // namespace workspace::settings::vael
