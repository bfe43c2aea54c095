// Renaming a project in place.

#include "workspace/library/rename.h"

#include <algorithm>

#include "ui/focus_events.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "connection/on_main.h"
#include "workspace/library/library.h"

namespace workspace::library {

using ui::text_field::TextField;
using ui::text_field::TextFieldEvent;

namespace {

// Takes a rename through the states of `renaming_`: empty, Editing while the title field is open,
// and Saving while the service is asked. Submitting or leaving the field finishes the edit, and
// cancelling stops it. Finishing shows the new title at once and sends it; the answer then
// replaces the project or puts the earlier title back, and empties `renaming_`. Since one value
// holds the whole state, a second start or a late blur finds it taken or gone and does nothing.
constexpr std::string_view rename_log = "workspace::library::rename";

void give_focus_back(std::optional<vorn::FocusHandle> const& restore_focus, vorn::Window& window, vorn::App& app)
{
    if (restore_focus) {
        window.input()->focus(*restore_focus, app);
    }
}

}  // namespace

// Returns false only for a project that is not listed. While a rename is being edited or saved it
// returns true and starts nothing, even when that rename is for another project.
bool Library::start_rename_project(ProjectId const& project, vorn::Window& window, vorn::Context<Library>& cx)
{
    auto const* listed_project = listed(project);
    if (!listed_project) {
        return false;
    }
    if (renaming_) {
        return true;
    }
    // The last failure stays readable until an edit really begins; the early returns above leave
    // it in place.
    rename_failure_.reset();

    auto field = cx.new_entity<TextField>([&](vorn::Context<TextField>& field_cx) {
        TextField made = TextField(util::SharedString("Project title"), field_cx).with_text(listed_project->title);
        made.placeholder = util::SharedString("Project title");
        return made;
    });
    auto events = cx.subscribe_in(field, window, [](Library& library, vorn::Entity<TextField> const&, TextFieldEvent const& event,
                                                    vorn::Window& window, vorn::Context<Library>& cx) {
        if (event == TextFieldEvent::Submit) {
            library.finish_rename_project(window, cx);
        } else if (event == TextFieldEvent::Cancel) {
            library.stop_renaming_project(window, cx);
        }
    });
    auto const field_focus = cx.read_entity(field).focus_handle;
    auto blurred = ui::focus_events::after_blur(field_focus, window, cx, [](Library& library, vorn::Window& window, vorn::Context<Library>& cx) {
        library.finish_rename_project(window, cx);
    });
    // Read before the field takes the focus; afterwards this would give the field itself.
    auto restore_focus = window.input()->focused(cx);
    window.input()->focus(field_focus, cx);

    renaming_ = rename::Editing{project, std::move(restore_focus), std::move(field), {std::move(events), std::move(blurred)}};
    cx.notify();
    return true;
}

void Library::finish_rename_project(vorn::Window& window, vorn::Context<Library>& cx)
{
    // A blur or submit that arrives once the edit has ended or is being saved stops here, so a
    // title is sent once.
    auto* editing = renaming_ ? std::get_if<rename::Editing>(&*renaming_) : nullptr;
    if (!editing) {
        return;
    }
    // Copied into a string of its own, since the text belongs to the field and the field goes away
    // with the editing state.
    std::string title(util::utf8::trim_white_space(cx.read_entity(editing->field).content.text.view()));
    auto* listed_project = listed(editing->project);
    // An unlisted project, a blank title and an unchanged one end like a cancel: "  Tide " typed
    // over "Tide" trims to the same title and sends nothing.
    if (!listed_project || title.empty() || title == listed_project->title) {
        stop_renaming_project(window, cx);
        return;
    }
    // Both are taken out of the editing state because assigning Saving below destroys it, leaving
    // `editing` pointing at nothing.
    ProjectId const project = editing->project;
    auto restore_focus = std::move(editing->restore_focus);

    std::string earlier_title = std::exchange(listed_project->title, title);
    projects_changed();
    auto answer = connection::run(cx, connection_, [project, title](api::Client const& client, std::string const& token) {
        return client.rename_project(token, project, title);
    });
    auto task = cx.spawn([answer = std::move(answer), project, title, earlier_title](vorn::WeakEntity<Library> self,
                                                                                    vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(answer);
        auto alive = self.update(cx, [&](Library& library, vorn::Context<Library>& cx) {
            library.renaming_.reset();
            // Looked up afresh, since the list may have been replaced or the project removed
            // during the wait; it may be null.
            auto* listed_project = library.listed(project);
            if (result) {
                if (listed_project) {
                    *listed_project = std::move(*result);
                }
            } else {
                util::log::warn(rename_log, "renaming the project failed: {}", result.error());
                if (result.error().session_ended()) {
                    cx.emit(LibraryEvent{SessionEnded{}});
                }
                // Only the title goes back: a pin or a fresh list that came while the rename was
                // under way stays. A title that is no longer the one sent came from elsewhere.
                if (listed_project && listed_project->title == title) {
                    listed_project->title = earlier_title;
                }
                library.rename_failure_ = result.error().message();
            }
            library.projects_changed();
            library.keep_projects(cx);
            cx.notify();
        });
        if (!alive) {
            util::log::debug(rename_log, "the library closed while a project was renamed");
        }
    });
    // Replacing the editing state drops the field and both subscriptions, so the blur that moving
    // the focus back causes finds nothing to commit.
    renaming_ = rename::Saving{std::move(task)};
    give_focus_back(restore_focus, window, cx);
    cx.notify();
}

void Library::stop_renaming_project(vorn::Window& window, vorn::Context<Library>& cx)
{
    // The state is emptied before the focus moves, so the blur this causes finds no edit to
    // commit. Taking out a Saving drops its task, and the answer with it.
    auto renaming = std::exchange(renaming_, std::nullopt);
    if (!renaming) {
        return;
    }
    if (auto* editing = std::get_if<rename::Editing>(&*renaming)) {
        give_focus_back(editing->restore_focus, window, cx);
    }
    cx.notify();
}

}  // namespace workspace::library
