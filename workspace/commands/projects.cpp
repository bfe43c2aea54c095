// The project commands: each sends one request through the workspace's connection from a task
// kept in the command's own field, and a refusal becomes the library notice.

#include "workspace/commands/projects.h"

#include <algorithm>
#include <chrono>

#include "util/log.h"
#include "vorn/window/prompt_buttons.h"
#include "workspace/commands/bell.h"
#include "workspace/commands/deletion.h"
#include "workspace/commands/in_window.h"
#include "connection/on_main.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

constexpr std::string_view projects_log = "workspace::commands::projects";

using commands::projects::Duplicating;
using navigation::Place;

// Finds a project in the library's list by its id; null when the list is not known as well as when
// the id is not in it. The pointer leads into the library's own list, so it must be used before
// anything changes that list.
library::Project const* listed_project(library::Library const& library, library::ProjectId const& project)
{
    auto const* list = library.projects().known();
    if (list == nullptr) {
        return nullptr;
    }
    auto const found = std::ranges::find(*list, project, &library::Project::id);
    return found == list->end() ? nullptr : &*found;
}

}  // namespace

// The common end of a refused creation, pin change, deletion or duplication. The failure is
// logged, then either the session ends or the sentence becomes the notice, not both. The error's
// own text goes to the log only.
void Workspace::project_refused(util::SharedString sentence, connection::RequestError const& failure,
                                vorn::Context<Workspace>& cx)
{
    util::log::warn("workspace::commands", "a project action was refused: {}", failure);
    if (failure.session_ended()) {
        end_session(cx);
        return;
    }
    set_library_notice(std::move(sentence), cx);
}

// ---- creating --------------------------------------------------------------------------------

void Workspace::new_project(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The field is shared with `new_page`: while either creation waits for its reply this command
    // does nothing, and a notice already shown stays.
    if (commands_->creation_task) {
        return;
    }
    views_->library_notice.reset();
    auto slug = api::projects::new_project_slug(std::chrono::system_clock::now());
    auto request = connection::run(cx, session_->connection, [slug = std::move(slug)](api::Client const& client, std::string const& token) {
        return client.create_project(token, api::projects::new_project_title, api::projects::new_project_description, slug);
    });
    auto apply = [](Workspace& workspace, auto created, vorn::Window& window, vorn::Context<Workspace>& cx) {
        workspace.commands_->creation_task.reset();
        if (created) {
            workspace.created_project(std::move(*created), window, cx);
        } else {
            workspace.project_refused(util::SharedString(commands::projects::creation_refused), created.error(), cx);
        }
    };
    commands_->creation_task = cx.spawn_in(
        window, commands::when_answered(std::move(request), projects_log, "the workspace closed while a project was created", std::move(apply)));
}

// The reply carries the project together with its first page, so both enter the library in one
// update, before the place that needs them is opened.
void Workspace::created_project(api::projects::CreatedProject created, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The ids are copied out here because the records are moved into the library below and must
    // not be read after that.
    Place::Page const place{created.project.id, created.page.id};
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.add_project(std::move(created.project), std::move(created.page), c);
    });
    navigate(place, window, cx);
}

// ---- pinning ---------------------------------------------------------------------------------

void Workspace::toggle_pin(library::ProjectId project, vorn::Context<Workspace>& cx)
{
    views_->library_notice.reset();
    auto request = connection::run(cx, session_->connection, [project](api::Client const& client, std::string const& token) {
        return client.toggle_pin(token, project);
    });
    // Replacing the handle cancels an earlier pin change: only the latest reply is applied.
    commands_->pin_task = cx.spawn([request = std::move(request), project = std::move(project)](
                             vorn::WeakEntity<Workspace> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto pinned = co_await std::move(request);
        auto applied = self.update(cx, [&](Workspace& workspace, vorn::Context<Workspace>& cx) {
            workspace.commands_->pin_task.reset();
            if (!pinned) {
                workspace.project_refused(util::SharedString(commands::projects::pin_refused), pinned.error(), cx);
                return;
            }
            // The time the reply arrived here, not the service's.
            auto const now = std::chrono::system_clock::now();
            // The list takes the value from the reply instead of flipping its own, so an outdated
            // local state cannot turn the pin the wrong way.
            workspace.views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
                library.set_pinned(project, *pinned, now, c);
            });
        });
        if (!applied) {
            util::log::debug(projects_log, "the workspace closed while a project was pinned");
        }
    });
}

// ---- trashing and deleting -------------------------------------------------------------------

void Workspace::trash_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const* listed = listed_project(cx.read_entity(views_->library), project);
    if (listed == nullptr) {
        commands::play_system_bell(window);
        return;
    }
    // The request is the same as for `delete_project`. The `true` decides what follows it: the
    // open page is closed with its text kept, the library records the removal as trashed, and the
    // library home is shown.
    delete_project_after(commands::projects::trash_question(listed->title), project, true, window, cx);
}

void Workspace::delete_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const* listed = listed_project(cx.read_entity(views_->library), project);
    if (listed == nullptr) {
        commands::play_system_bell(window);
        return;
    }
    delete_project_after(commands::projects::delete_question(listed->title), project, false, window, cx);
}

// Both removal commands meet here, each with its own question. `start` and `apply` capture values
// only and are given the workspace by the coroutine, because they run after this call has
// returned.
void Workspace::delete_project_after(confirmation::Question question, library::ProjectId project, bool to_library,
                                     vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Cleared before the check below, so an old notice goes even when a pending deletion stops
    // this command.
    views_->library_notice.reset();
    cx.notify();
    // Set from the moment a question is asked until its no or the reply, for pages and projects
    // alike.
    if (commands_->deletion_task) {
        return;
    }
    auto answer = confirm(std::move(question), window, cx);
    auto start = [project](Workspace& workspace, vorn::Context<Workspace>& cx) {
        return connection::run(cx, workspace.session_->connection, [project](api::Client const& client, std::string const& token) {
            return client.delete_project(token, project);
        });
    };
    auto apply = [project, to_library](Workspace& workspace, connection::RequestResult<void> outcome, vorn::Window& window,
                                       vorn::Context<Workspace>& cx) {
        if (outcome) {
            workspace.deleted_project(project, to_library, window, cx);
        } else {
            workspace.project_refused(util::SharedString(commands::projects::deletion_refused), outcome.error(), cx);
        }
    };
    commands_->deletion_task = cx.spawn_in(window, delete_after_confirming(std::move(answer), std::move(start), std::move(apply)));
}

// Brings the workspace in line once the service has removed the project. The order matters: its
// open page closes, the project leaves the library, then its places leave the history, so that
// `arrive` no longer meets a removed record. If the writer was elsewhere, a deletion leaves the
// place as it is, while a trashing still ends on the library home.
void Workspace::deleted_project(library::ProjectId const& project, bool to_library, vorn::Window& window,
                                vorn::Context<Workspace>& cx)
{
    if (writing_->open_page && cx.read_entity(writing_->open_page->view).page().project_id == project) {
        if (to_library) {
            // A trashed project can come back from the service's trash: its open page's text is
            // kept on this computer for then, as closing any page keeps it.
            close_page(cx);
        } else {
            // The open page is let go directly, without the keeping that `close_page` does: a
            // deleted project is not expected back.
            writing_->open_page.reset();
        }
    }
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.remove_project(project, to_library ? library::Removal::Trashed : library::Removal::Deleted, c);
    });
    // Must be asked before `forget`, which takes the project out of the history; asked afterwards,
    // the current place would no longer show that the writer was in it.
    bool const was_here = navigation_->history.current.belongs_to(project);
    navigation_->history.forget(project);
    if (was_here) {
        arrive(navigation_->history.current, window, cx);
    }
    cx.notify();
    if (to_library) {
        navigate(Place::Library{}, window, cx);
    }
}

// ---- duplicating -----------------------------------------------------------------------------

void Workspace::duplicate_project(library::ProjectId project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // Not idle covers both `AfterSave` and `Sending`, so a second command is dropped while the
    // first waits for its save or for its reply.
    if (!commands_->duplicating.idle()) {
        return;
    }
    views_->library_notice.reset();
    cx.notify();
    // The copy must hold the open page's latest edits, so they are saved first.
    if (writing_->open_page && cx.read_entity(writing_->open_page->view).page().project_id == project && writing_->page_on_screen(cx).unsaved) {
        // Set before `save_now`, so that even a save that reports at once finds the project
        // waiting. From here `duplicate_after_save` carries on.
        commands_->duplicating.state = Duplicating::AfterSave{std::move(project)};
        writing_->open_page->view.update(cx, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.save_now(c);
        });
        return;
    }
    send_duplicate(std::move(project), window, cx);
}

// Carries on a duplication that waited for the open page's save, given whether that save
// succeeded. With no duplication waiting it does nothing, so it may be called after any save.
// After a failed save no request is sent and the state is idle again, so the command can be
// repeated.
void Workspace::duplicate_after_save(bool saved, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto* waiting = std::get_if<Duplicating::AfterSave>(&commands_->duplicating.state);
    if (waiting == nullptr) {
        return;
    }
    // Moved out first, because assigning `Idle` destroys the `AfterSave` that `waiting` points to.
    auto project = std::move(waiting->project);
    commands_->duplicating.state = Duplicating::Idle{};
    if (saved) {
        send_duplicate(std::move(project), window, cx);
        return;
    }
    auto const buttons = std::array{util::SharedString::from_static("OK")};
    (void)window.prompt(vorn::PromptLevel::Critical, util::SharedString::from_static("The project could not be duplicated."),
                        util::SharedString::from_static("Its open page's latest changes are not saved, so the copy would miss them."),
                        buttons, cx);
}

// Sends the copy request, either straight from the command or after a save, with the state idle in
// both cases. The task is stored inside `Sending`, so the state is both the busy mark and the
// owner of the task. `apply` returns it to idle first, whatever the outcome, so a refusal does not
// block a later copy.
void Workspace::send_duplicate(library::ProjectId project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto request = connection::run(cx, session_->connection, [project = std::move(project)](api::Client const& client, std::string const& token) {
        return client.duplicate_project(token, project);
    });
    auto apply = [](Workspace& workspace, auto copy, vorn::Window& window, vorn::Context<Workspace>& cx) {
        workspace.commands_->duplicating.state = Duplicating::Idle{};
        if (!copy) {
            workspace.project_refused(util::SharedString(commands::projects::duplication_refused), copy.error(), cx);
            return;
        }
        // Built from the title now, because `*copy` is moved into the library just below.
        util::SharedString const detail = commands::projects::duplicated_detail(copy->title);
        workspace.views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
            library.insert_project(std::move(*copy), c);
        });
        // The copy goes into the library without leaving the place, which may show no list of
        // projects: the writer is told where it went, as a failed save before it is told.
        auto const buttons = std::array{util::SharedString::from_static("OK")};
        (void)window.prompt(vorn::PromptLevel::Info, util::SharedString(commands::projects::duplicated), detail, buttons, cx);
    };
    auto task = cx.spawn_in(
        window, commands::when_answered(std::move(request), projects_log, "the workspace closed while a project was duplicated", std::move(apply)));
    commands_->duplicating.state = Duplicating::Sending{std::move(task)};
}

// ---- renaming --------------------------------------------------------------------------------

void Workspace::rename_project(library::ProjectId const& project, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The name is edited in the project's row, so the sidebar is opened before the rename starts.
    // It is opened even when the project turns out not to be listed and only the bell follows.
    set_sidebar_open(true, cx);
    bool const listed = views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        return library.start_rename_project(project, window, c);
    });
    if (!listed) {
        commands::play_system_bell(window);
    }
}

}  // namespace workspace
