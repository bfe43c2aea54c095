// The page commands: creating a page in the project of the place, and deleting a page of the open
// project, or emptying it when it is the project's only page. Their failures are shown as prompts.

#include "workspace/commands/pages.h"

#include <algorithm>
#include <array>

#include "util/log.h"
#include "workspace/commands/bell.h"
#include "workspace/commands/deletion.h"
#include "workspace/commands/in_window.h"
#include "connection/on_main.h"
#include "workspace/parts/parts.h"
#include "workspace/workspace.h"

namespace workspace {

namespace {

constexpr std::string_view pages_log = "workspace::commands::pages";

using navigation::Place;

// The writer acknowledges it; the answer is not awaited.
void tell(vorn::PromptLevel level, std::string_view message, std::optional<util::SharedString> detail,
          vorn::Window& window, vorn::App& app)
{
    auto const buttons = std::array{util::SharedString::from_static("OK")};
    (void)window.prompt(level, util::SharedString(message), detail, buttons, app);
}

}  // namespace

// ---- creating --------------------------------------------------------------------------------

void Workspace::new_page(vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // A set field means a creation still waits for its reply. `new_project` uses the same field,
    // so a page and a project are not created at the same time, and a repeated command is ignored
    // without a bell.
    if (commands_->creation_task) {
        return;
    }
    auto project = commands::pages::project_for_new_page(navigation_->history.current);
    if (!project) {
        commands::play_system_bell(window);
        return;
    }
    auto request = connection::run(cx, session_->connection, [project = std::move(*project)](api::Client const& client, std::string const& token) {
        return client.create_page(token, project, std::nullopt);
    });
    auto apply = [](Workspace& workspace, auto created, vorn::Window& window, vorn::Context<Workspace>& cx) {
        // Emptied first on both outcomes, so a refusal does not block the next creation.
        workspace.commands_->creation_task.reset();
        if (created) {
            workspace.open_created(std::move(*created), window, cx);
            return;
        }
        util::log::warn("workspace::commands", "{} {}", commands::pages::creation_failed, created.error());
        // An ended session leaves through `end_session` without a prompt; any other failure is
        // told to the writer with the error's own message as the detail.
        if (created.error().session_ended()) {
            workspace.end_session(cx);
            return;
        }
        tell(vorn::PromptLevel::Critical, commands::pages::creation_failed, util::SharedString(created.error().message()), window, cx);
    };
    commands_->creation_task = cx.spawn_in(
        window, commands::when_answered(std::move(request), pages_log, "the workspace closed while a page was created", std::move(apply)));
}

// Takes the reply of `create_page` to the screen. The warnings are kept in
// `writing_->created_page` and the page is put into the library's list before `navigate` runs, so
// the arrival finds both in place.
void Workspace::open_created(api::pages::CreatedPage created, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    Place::Page const place{created.page.project_id, created.page.id};
    std::vector<util::SharedString> warnings(created.warnings.begin(), created.warnings.end());
    writing_->created_page.emplace(created.page.id, std::move(warnings));
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.edit_pages(
            created.page.project_id,
            [&](std::vector<library::Page>& pages) {
                // A page the list already holds is replaced in place, so the list does not grow.
                auto const listed = std::ranges::find(pages, created.page.id, &library::Page::id);
                if (listed != pages.end()) {
                    *listed = created.page;
                } else {
                    pages.push_back(created.page);
                }
            },
            c);
    });
    navigate(place, window, cx);
}

// ---- renaming ----------------------------------------------------------------------------------

void Workspace::rename_page(library::PageId const& page, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The rename happens in the page's writing view, so only the open page can be renamed: the id
    // of another page, even one of the same project, gets the bell.
    if (!writing_->open_page || cx.read_entity(writing_->open_page->view).page().id != page) {
        commands::play_system_bell(window);
        return;
    }
    writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
        view.start_rename(window, c);
    });
}

// ---- deleting and resetting ------------------------------------------------------------------

void Workspace::delete_page(library::PageId const& page, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto const& open = cx.read_entity(views_->library).open();
    auto const* pages = open ? open->pages.known() : nullptr;
    // A null list means that no project is open or its pages are not known. `found` is then a
    // value-initialised iterator, which the next condition does not compare because its null test
    // comes first.
    auto const found = pages ? std::ranges::find(*pages, page, &library::Page::id) : std::vector<library::Page>::const_iterator();
    if (pages == nullptr || found == pages->end()) {
        commands::play_system_bell(window);
        return;
    }
    // Copied out of the list because the tasks below outlive this call, and the list may change
    // while the writer reads the question.
    library::Page record = *found;
    bool const only_page = pages->size() == 1;
    // Page and project deletions share this field. The check comes before `confirm`, so no second
    // question opens while one is pending.
    if (commands_->deletion_task) {
        return;
    }
    if (only_page) {
        auto answer = confirm(commands::pages::reset_question(record.title), window, cx);
        // Emptying a page sends no delete request, so this branch has its own coroutine in place
        // of `delete_after_confirming`: it awaits the answer and does the rest in one update.
        commands_->deletion_task = cx.spawn_in(window, [answer = std::move(answer), record = std::move(record)](
                                                 vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<void> {
            bool const yes = co_await std::move(answer);
            bool const ran = commands::update_in_window(self, cx, [&](Workspace& workspace, vorn::Window& window,
                                                                       vorn::Context<Workspace>& cx) {
                workspace.commands_->deletion_task.reset();
                if (!yes) {
                    return;
                }
                auto showing = [&] {
                    return workspace.writing_->open_page && cx.read_entity(workspace.writing_->open_page->view).page().id == record.id;
                };
                if (!showing()) {
                    workspace.navigate(Place::Page{record.project_id, record.id}, window, cx);
                }
                // Asked again because navigating may not have brought the page to the screen, and
                // the reset must not reach another page's view.
                if (showing()) {
                    workspace.writing_->open_page->view.update(cx, [&](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
                        view.reset_to_blank(window, c);
                    });
                }
            });
            if (!ran) {
                util::log::debug(pages_log, "the workspace closed while a page reset was confirmed");
            }
        });
        return;
    }
    auto answer = confirm(commands::pages::delete_question(record.title), window, cx);
    // `start` runs only after a yes. It captures the id alone and gets the workspace from the
    // coroutine, so it holds nothing that could dangle once this call has returned.
    auto start = [id = record.id](Workspace& workspace, vorn::Context<Workspace>& cx) {
        return connection::run(cx, workspace.session_->connection, [id](api::Client const& client, std::string const& token) {
            return client.delete_page(token, id);
        });
    };
    auto apply = [record](Workspace& workspace, connection::RequestResult<void> outcome, vorn::Window& window,
                          vorn::Context<Workspace>& cx) {
        if (outcome) {
            workspace.deleted(record, window, cx);
            return;
        }
        util::log::warn("workspace::commands", "a page action was refused: {}", outcome.error());
        if (outcome.error().session_ended()) {
            workspace.end_session(cx);
            return;
        }
        tell(vorn::PromptLevel::Warning, commands::pages::deletion_failed, std::nullopt, window, cx);
    };
    commands_->deletion_task = cx.spawn_in(window, delete_after_confirming(std::move(answer), std::move(start), std::move(apply)));
}

// Runs once the service has deleted the page. The open view is closed first, then the page leaves
// the list, and only then is the next place chosen, so the choice cannot fall on the deleted page.
// With pages A, B and C and B open, deleting B goes to A, the first one left; deleting C leaves B
// on the screen.
void Workspace::deleted(library::Page page, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    bool const was_open = writing_->open_page && cx.read_entity(writing_->open_page->view).page().id == page.id;
    if (was_open) {
        // `open_page` is emptied before the view is asked to discard its draft, and `closing`
        // keeps the view's handle for that call.
        auto closing = std::exchange(writing_->open_page, std::nullopt);
        closing->view.update(cx, [](writing_view::WritingView& view, vorn::Context<writing_view::WritingView>& c) {
            view.discard_kept_draft(c);
        });
    }
    views_->library.update(cx, [&](library::Library& library, vorn::Context<library::Library>& c) {
        library.remove_page(page.project_id, page.id, c);
    });
    if (was_open) {
        auto const& open = cx.read_entity(views_->library).open();
        // Another project may be open in the library by now, so its list counts only if it is that
        // of the deleted page. Otherwise, or when no page is left, the next place is the project
        // itself.
        auto const* pages = open && open->project == page.project_id ? open->pages.known() : nullptr;
        Place next = pages != nullptr && !pages->empty() ? Place(Place::Page{page.project_id, pages->front().id})
                                                         : Place(Place::Project{page.project_id});
        // The deleted page's place is replaced, not left behind in the back list.
        navigation_->history.current = next;
        arrive(std::move(next), window, cx);
    }
    cx.notify();
}

}  // namespace workspace
