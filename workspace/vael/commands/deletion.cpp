// Deleting a page or project for the companion, through the writer's confirmation.

#include "workspace/vael/commands/deletion.h"

#include <algorithm>

#include <fmt/format.h>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/confirmation/confirmation.h"
#include "workspace/library/library.h"
#include "workspace/navigation/history.h"
#include "workspace/vael/actions/returning.h"
#include "workspace/vael/commands/app.h"
#include "companion/vael.h"
#include "workspace/workspace.h"

namespace workspace::vael::deletion {

namespace {

using api::vael::run::Outcome;
using actions::Carried;

}  // namespace

std::unique_ptr<actions::Refused> closed(util::Error const& error)
{
    // The cause is only logged; the caller always gets the same text with a cancelled outcome,
    // whichever step found the window gone.
    util::log::debug(target, "the window closed during Vael's action: {}", error);
    return actions::refused(window_closed, std::nullopt, Outcome::cancelled);
}

vorn::Task<Waited> until(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx, std::chrono::milliseconds limit,
                         Condition holds)
{
    // The deadline is fixed once, so the time spent in the checks counts against `limit` too.
    auto const deadline = cx.app().background_executor().now() + limit;
    for (;;) {
        // The workspace is held strongly for one check only, so polling for minutes doesn't keep a
        // closed workspace alive. The result has two layers: the outer fails when the update can't
        // run, the inner when the entity was released.
        auto held = cx.app().update([&](vorn::App& app) -> util::Result<bool> {
            auto strong = self.upgrade();
            if (!strong) {
                return util::fail("entity released");
            }
            return holds(app.read_entity(*strong), app);
        });
        // Folds the inner error into the outer one, so that the single test below covers both and
        // `**held` can then be read.
        if (held && !*held) {
            held = std::unexpected(std::move(held->error()));
        }
        if (!held) {
            co_return std::unexpected(closed(held.error()));
        }
        // The condition is looked at before the deadline, so one that came true during the last
        // pause still counts, and a limit of zero still gets one look. With a limit of 250 ms and
        // a poll of 100 ms the looks come at about 0, 100, 200 and 300 ms, and the last one gives
        // up.
        if (**held) {
            co_return true;
        }
        if (cx.app().background_executor().now() >= deadline) {
            co_return false;
        }
        co_await cx.app().background_executor().timer(poll);
    }
}

void stop_pointing(vorn::WeakEntity<Workspace> const& self, vorn::AsyncWindowContext const& cx)
{
    // A workspace without a companion counts as done. A failure isn't passed on, so callers carry
    // on and find a closed window at their own next step.
    auto done = actions::in_workspace(self, cx, [](Workspace& w, vorn::Window&, vorn::Context<Workspace>& c) {
        if (auto companion = w.vael()) {
            companion->update(c, [](Vael& v, vorn::Context<Vael>& vc) { v.stop_pointing(vc); });
        }
        return true;
    });
    if (!done) {
        util::log::debug(target, "the window closed as Vael stopped pointing");
    }
}

vorn::Task<Waited> answered(vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx)
{
    // The wait ends when no confirmation is open, so the confirmation must be opened before this
    // is called; otherwise the first look already reads as an answer. It doesn't tell accept from
    // cancel, which the callers work out from the library afterwards.
    auto waiting = until(self, cx, answer_limit, [](Workspace const& w, vorn::App const&) { return !w.confirmation(); });
    auto answer = co_await std::move(waiting);
    // This tests whether the wait itself succeeded, not the answer inside it, so the pointer comes
    // down after a timeout as well. It is skipped only when the workspace or window is gone.
    if (answer) {
        stop_pointing(self, cx);
    }
    co_return answer;
}

std::string project_caption(std::string_view title)
{
    // Trimming decides which wording is used: "  Tides " is quoted as “Tides”, while a title of
    // blanks gives "this project" without quotes.
    auto const trimmed = util::utf8::trim_white_space(title);
    auto const named = trimmed.empty() ? std::string("this project") : fmt::format("\u201c{}\u201d", trimmed);
    return fmt::format("Move to Trash deletes {} and all its pages, and it can't be undone. Choose Cancel to keep it.", named);
}

}  // namespace workspace::vael::deletion

namespace workspace {

namespace vael_deleting {

using api::vael::run::Outcome;
using vael::actions::Carried;
namespace deletion = vael::deletion;

// Whether the library's open project lists the page: none while its pages are not known, and none
// when the writer has another project open by now, whose list says nothing of this page.
std::optional<bool> page_listed(Workspace const& w, vorn::App const& app, std::string_view project, std::string_view page)
{
    auto const& open = w.library().read(app).open();
    // `pages` is null in three cases: no project open, another project open, or its pages not
    // known yet. All three give no answer, which callers must not take for "not listed".
    auto const* pages = open && open->project == project ? open->pages.known() : nullptr;
    if (pages == nullptr) {
        return std::nullopt;
    }
    return std::ranges::find(*pages, page, &library::Page::id) != pages->end();
}

bool project_listed(Workspace const& w, vorn::App const& app, std::string_view project)
{
    auto const* projects = w.library().read(app).projects().known();
    // False covers both a list that isn't known yet and a list without the project, unlike
    // `page_listed`, which keeps the two apart.
    return projects != nullptr && std::ranges::find(*projects, project, &api::projects::Project::id) != projects->end();
}

// Awaits the opening task, when there is one; its refusal ends the action.
vorn::Task<std::optional<Carried>> opening_ended(std::optional<vorn::Task<Carried>> opening)
{
    // An empty return means "go on". That is the result both when nothing had to be opened and
    // when the opening succeeded, whose own result is dropped because it is only a step of the
    // deletion.
    if (!opening) {
        co_return std::nullopt;
    }
    auto opened = co_await std::move(*opening);
    if (!opened) {
        co_return std::move(opened);
    }
    co_return std::nullopt;
}

}  // namespace vael_deleting

// Shows the page if needed, opens the confirmation, waits for the writer and then for the deletion
// to finish. Whether the page went is judged at the end from the library's list, since the answer
// to the confirmation isn't reported directly.
vorn::Task<vael::actions::Carried> Workspace::vael_delete_page(api::vael::command::PageDeletion const& asked, vorn::Window& window,
                                                               vorn::Context<Workspace>& cx)
{
    using namespace vael_deleting;
    std::optional<vorn::Task<Carried>> opening;
    auto const shown = vael_document(cx);
    // The writer should see the page they are asked about, so another page of the same project
    // isn't enough. When the page is already shown, `opening` stays empty and nothing navigates.
    if (!shown || shown->page_id != asked.page_id) {
        navigate(Place::Page{asked.project_id, asked.page_id}, window, cx);
        opening = vael::app::page_opened(asked.project_id, asked.page_id, window, cx);
    }
    // `asked` is captured by copy because the task goes on after the caller's reference may have
    // ended.
    return cx.spawn_in(window, [asked, opening = std::move(opening)](vorn::WeakEntity<Workspace> self,
                                                                     vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
        auto ended = opening_ended(std::move(opening));
        if (auto refused = co_await std::move(ended)) {
            co_return std::move(*refused);
        }
        auto asking = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window,
                                                                vorn::Context<Workspace>& c) -> std::optional<Carried> {
            auto const& open = w.library().read(c).open();
            auto const* pages = open ? open->pages.known() : nullptr;
            // The count is checked before the confirmation opens, so the writer is never asked
            // about a page that can't go: with one page the action is refused, with two it goes
            // on.
            if (pages == nullptr || pages->size() < 2) {
                return Carried(std::unexpected(w.refusal("A project keeps at least one page.", Outcome::failed, "last_page", window, c)));
            }
            w.delete_page(asked.page_id, window, c);
            w.point_vael("confirmation.accept", deletion::page_caption, c);
            return std::nullopt;
        });
        if (!asking) {
            co_return std::unexpected(deletion::closed(asking.error()));
        }
        // `asking` has three outcomes: an error when the window is gone, a refusal inside it when
        // the page can't be deleted, and an empty optional when the confirmation is up.
        if (*asking) {
            co_return std::move(**asking);
        }
        auto waiting = deletion::answered(self, cx);
        auto answered = co_await std::move(waiting);
        if (!answered) {
            co_return std::unexpected(std::move(answered.error()));
        }
        // True only says that the confirmation closed. After Cancel no deletion runs and this wait
        // ends at its first look; after a timeout it is skipped.
        if (*answered) {
            auto settling = deletion::until(self, cx, deletion::page_settle_limit,
                                            [](Workspace const& w, vorn::App const&) { return !w.deleting(); });
            auto settled = co_await std::move(settling);
            // Only a closed window ends the action here. When the 30 s run out the value is
            // ignored, and the page list below decides.
            if (!settled) {
                co_return std::unexpected(std::move(settled.error()));
            }
        }
        auto decided = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
            auto const listed = page_listed(w, c, asked.project_id, asked.page_id);
            // This has to come before the list is consulted: an unanswered confirmation leaves the
            // page listed, which would otherwise be reported as the writer keeping it.
            if (!*answered) {
                return std::unexpected(w.refusal("The deletion wasn't confirmed while I waited.", Outcome::failed,
                                                 "confirmation_unanswered", window, c));
            }
            // `listed` is an optional bool, so comparing it with true leaves out both false and
            // "unknown". The next test asks whether it is empty, not whether it is false; past
            // both, it holds false and the page is gone.
            if (listed == true) {
                return std::unexpected(w.refusal("The page was kept.", Outcome::cancelled, std::nullopt, window, c));
            }
            if (!listed) {
                // With the pages unread nothing shows that the page went.
                return std::unexpected(w.refusal("I couldn't tell whether the page was deleted. Check the project's pages.",
                                                 Outcome::unknown, "outcome_unknown", window, c));
            }
            auto result = w.shown("Deleted the page.", window, c);
            result.stage = api::vael::run::Stage::saved;
            result.project_id = asked.project_id;
            return result;
        });
        if (!decided) {
            co_return std::unexpected(deletion::closed(decided.error()));
        }
        co_return std::move(*decided);
    });
}

vorn::Task<vael::actions::Carried> Workspace::vael_delete_project(api::vael::command::ProjectDeletion const& asked,
                                                                  vorn::Window& window, vorn::Context<Workspace>& cx)
{
    using namespace vael_deleting;
    std::optional<vorn::Task<Carried>> opening;
    // Any place in the project will do here, its canvas included, since the question is about the
    // whole project. Page deletion asks for the exact page.
    if (!history().current.belongs_to(asked.project_id)) {
        navigate(Place::Project{asked.project_id}, window, cx);
        opening = vael::app::page_opened(asked.project_id, std::nullopt, window, cx);
    }
    // The caption is built before the task starts, so the task needs only the id and this text and
    // keeps no reference to `asked`.
    auto caption = deletion::project_caption(asked.title);
    return cx.spawn_in(window, [project = asked.project_id, caption = std::move(caption), opening = std::move(opening)](
                                   vorn::WeakEntity<Workspace> self, vorn::AsyncWindowContext cx) mutable -> vorn::Task<Carried> {
        auto ended = opening_ended(std::move(opening));
        if (auto refused = co_await std::move(ended)) {
            co_return std::move(*refused);
        }
        auto asking = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
            w.point_vael("confirmation.accept", caption, c);
            w.trash_project(project, window, c);
            return true;
        });
        if (!asking) {
            co_return std::unexpected(deletion::closed(asking.error()));
        }
        auto waiting = deletion::answered(self, cx);
        auto answered = co_await std::move(waiting);
        if (!answered) {
            co_return std::unexpected(std::move(answered.error()));
        }
        bool deleted = false;
        if (*answered) {
            // Three things must hold at the same look: no deletion running, the project missing
            // from the list, and the library as the current place. Cancel leaves the project
            // listed, so the wait then runs its full 10 s. `project` is captured by reference,
            // which is valid because this coroutine awaits the wait before it ends.
            auto settling = deletion::until(self, cx, deletion::project_settle_limit, [&](Workspace const& w, vorn::App const& app) {
                return !w.deleting() && !project_listed(w, app, project) && w.history().current.is<Place::Library>();
            });
            auto settled = co_await std::move(settling);
            if (!settled) {
                co_return std::unexpected(std::move(settled.error()));
            }
            // Unlike in page deletion the value matters: running out of time counts as the project
            // being kept.
            deleted = *settled;
        }
        auto decided = vael::actions::in_workspace(self, cx, [&](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) -> Carried {
            // `deleted` is also false when nobody answered, so this case has to be told apart
            // first.
            if (!*answered) {
                return std::unexpected(w.refusal("The deletion wasn't confirmed while I waited.", Outcome::failed,
                                                 "confirmation_unanswered", window, c));
            }
            if (!deleted) {
                return std::unexpected(w.refusal("The project was kept.", Outcome::cancelled, std::nullopt, window, c));
            }
            auto result = w.shown("Deleted the project.", window, c);
            result.stage = api::vael::run::Stage::saved;
            return result;
        });
        if (!decided) {
            co_return std::unexpected(deletion::closed(decided.error()));
        }
        co_return std::move(*decided);
    });
}

}  // namespace workspace
