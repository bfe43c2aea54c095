// Registering the workspace's actions at start-up.

#include "workspace/init.h"

#include "vorn/app/app.h"
#include "vorn/input/action_registry.h"
#include "vorn/input/keymap.h"
#include "editor/actions.h"
#include "workspace/canvas/actions.h"
#include "workspace/canvas/plot_act.h"
#include "workspace/chat/composer/actions.h"
#include "workspace/chat/sessions_menu/sessions_menu.h"
#include "workspace/commands/actions.h"
#include "workspace/menus/actions.h"
#include "workspace/page_options/actions.h"
#include "workspace/search/palette.h"
#include "workspace/settings/nav/actions.h"
#include "workspace/settings/voice/actions.h"
#include "workspace/settings/voice/conditioning/conditioning.h"
#include "workspace/settings/vael/forgetting/forgetting.h"
#include "workspace/settings/vael/note_edit/note_edit.h"
#include "workspace/shell/minimal_exit.h"
#include "assist/caret/view.h"
#include "workspace/shell/feedback/actions.h"
#include "workspace/transfers/actions.h"
#include "workspace/transfers/export/export.h"
#include "workspace/writing_record/actions.h"
#include "companion/figure/menu.h"
#include "workspace/writing_view/find_bar.h"

namespace workspace {

void register_actions()
{
    using namespace commands;
    vorn::register_actions<NewProject, NewPage, RenameProject, RenamePage, DeleteProject, DeletePage, TrashProject,
                           DuplicateProject, TogglePin, ToggleSidebar, OpenSettings, GoToLibrary, GoBack, GoForward,
                           menus::OpenFeedback, menus::RequestSignOut, settings::nav::ShowSettings,
                           page_options::ToggleMinimalMode, page_options::ShareProject, writing_record::OpenWritingRecord,
                           writing_record::ChooseModel, writing_record::BackToEditor, BackToApp,
                           workspace::transfers::ImportManuscript, workspace::transfers::ExportProject,
                           workspace::transfers::export_::ChooseFormat, workspace::transfers::export_::ChooseScope,
                           shell::feedback::SendFeedback, writing_view::find_bar::Find, writing_view::find_bar::FindNext,
                           writing_view::find_bar::FindPrevious, settings::voice::ChooseLength, settings::voice::ChooseBaseStyle,
                           settings::voice::conditioning::ChooseVoiceProject, settings::vael::note_edit::ChooseNoteScope,
                           settings::vael::forgetting::ClearStories, canvas::DeleteSelection,
                           canvas::ClearSelection, canvas::plot_act::ChooseAct>();
    search::palette::register_actions();
    chat::composer::register_actions();
    chat::sessions_menu::register_actions();
    assist::caret::view::register_actions();
    vael::menu::register_actions();
}

void init(vorn::App& app)
{
    // In the order the workspace's keys are documented: a later registration wins where two bind
    // the same keys.
    app.bind_keys({
        vorn::KeyBinding::make("secondary-n", commands::NewProject{}),
        vorn::KeyBinding::make("secondary-shift-n", commands::NewPage{}),
        vorn::KeyBinding::make("secondary-,", commands::OpenSettings{}),
    });
    // The canvas's own history stands in for the editor's while the canvas has the focus.
    app.bind_keys({
        vorn::KeyBinding::make("backspace", canvas::DeleteSelection{}, canvas::key_context),
        vorn::KeyBinding::make("delete", canvas::DeleteSelection{}, canvas::key_context),
        vorn::KeyBinding::make("escape", canvas::ClearSelection{}, canvas::key_context),
        vorn::KeyBinding::make("secondary-z", editor::actions::Undo{}, canvas::key_context),
        vorn::KeyBinding::make("secondary-shift-z", editor::actions::Redo{}, canvas::key_context),
        vorn::KeyBinding::make("secondary-y", editor::actions::Redo{}, canvas::key_context),
    });
    app.bind_keys({
        vorn::KeyBinding::make("secondary-f", writing_view::find_bar::Find{}),
        vorn::KeyBinding::make("secondary-g", writing_view::find_bar::FindNext{}),
        vorn::KeyBinding::make("secondary-shift-g", writing_view::find_bar::FindPrevious{}),
        vorn::KeyBinding::make("shift-enter", writing_view::find_bar::FindPrevious{}, writing_view::find_bar::key_context),
    });
    app.bind_keys({vorn::KeyBinding::make("secondary-enter", shell::feedback::SendFeedback{}, "FeedbackDialog")});
    // Escape leaves minimal mode once nothing nearer the focus (a menu, a field, the page's
    // passage) takes it: the page alone has no other way out from the keyboard.
    app.bind_keys({vorn::KeyBinding::make("escape", page_options::ToggleMinimalMode{}, shell::minimal_mode_context)});
    // Escape leaves the writing record and Settings as their way back does, once nothing nearer
    // the focus takes it.
    app.bind_keys({
        vorn::KeyBinding::make("escape", writing_record::BackToEditor{}, writing_record::key_context),
        vorn::KeyBinding::make("escape", commands::BackToApp{}, commands::settings_context),
    });
    // Ctrl+K toggles search anywhere in the window; the palette's own keys act only inside it.
    app.bind_keys(search::palette::key_bindings());
}

}  // namespace workspace
