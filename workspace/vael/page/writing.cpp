// The companion's changes of the open page.

#include "workspace/vael/page/writing.h"

#include <fmt/format.h>

#include "api/provenance.h"
#include "editor/agent/rewrite.h"
#include "editor/editor.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"
#include "workspace/provenance/provenance.h"
#include "workspace/vael/page/saving.h"
#include "companion/turn/written_at.h"
#include "workspace/workspace.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::vael::page {

namespace {

namespace run = api::vael::run;
namespace command = api::vael::command;
using actions::Carried;


// Wraps a result that is already known in a finished task, so that an early refusal has the same
// return type as the path that goes on to save.
vorn::Task<Carried> ready(Carried carried) { return vorn::Task<Carried>::ready(std::move(carried)); }

// Runs `now` once the open page's live draft has finished typing, so the companion's text is
// written where the writer watched it appear.
template <typename Now>
vorn::Task<Carried> after_draft(Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx, Now now)
{
    // With no editor there is no draft to wait for, and the wait is zero.
    auto editor = workspace.vael_editor(cx);
    auto const wait = editor ? editor->read(cx).draft_settles_in(cx) : vorn::Duration::zero();
    if (wait <= vorn::Duration::zero()) {
        // Nothing to wait for, so the change is made within the caller's own update rather than in
        // a later task.
        return now(workspace, window, cx);
    }
    // Only the wait and the callable are carried over. The workspace, window and context given to
    // `now` after the timer are fresh ones, because the caller's references may have ended by
    // then.
    return cx.spawn_in(window, [wait, now = std::move(now)](vorn::WeakEntity<Workspace> self,
                                                            vorn::AsyncWindowContext async) mutable -> vorn::Task<Carried> {
        co_await async.app().background_executor().timer(wait);
        // Filled only if both the window and the workspace could still be reached. That is why the
        // result of the inner update can be dropped: an empty value tells the same.
        std::optional<vorn::Task<Carried>> going;
        auto reached = async.update([&](vorn::Window& window, vorn::App& app) {
            (void)self.update(app, [&](Workspace& w, vorn::Context<Workspace>& c) { going = now(w, window, c); });
        });
        if (!reached || !going) {
            util::log::debug(page_target, "the window closed as Vael's draft settled: {}",
                             reached ? std::string("entity released") : fmt::format("{}", reached.error()));
            // `now` has not run on this path, so it is true to say that nothing changed.
            co_return std::unexpected(actions::refused("Stopped before changing the page. Nothing changed.", "cancelled"));
        }
        // Awaited once the update above has ended, because the save inside this task has to enter
        // the window again for its own update.
        co_return co_await std::move(*going);
    });
}

}  // namespace

// The event carries word counts and ids, not the texts themselves. edit_text calls this once for
// each of its edits, so one action can queue several events.
void record_vael_text(run::Action const& action, Workspace::VaelPage const& page, std::string_view written,
                      std::string_view replaced, Workspace& workspace, vorn::Context<Workspace>& cx)
{
    auto const& shown = page.view.read(cx).page();
    api::provenance::ProvenanceEvent event;
    event.project_id = shown.project_id;
    event.page_id = shown.id;
    // Built from the action's id, so the events of one action share it: an action with id "a1" and
    // three edits gives three events marked "vael:a1".
    event.proposal_id = fmt::format("vael:{}", action.id.text);
    event.change_kind = "vael";
    event.proposed_word_count = util::utf8::count_words(written);
    event.replaced_word_count = util::utf8::count_words(replaced);
    workspace.provenance().update(cx, [&](provenance::Provenance& queue, vorn::Context<provenance::Provenance>& c) {
        // Appended before sending is asked for, so that this event is already in the queue when
        // the next one is picked.
        queue.append(std::move(event), c);
        queue.send_next(c);
    });
}

std::string_view placement_phrase(command::Placement placement)
{
    // There is no default case, which lets a compiler warn when a new placement has no phrase. The
    // return after the switch serves values outside the listed ones.
    switch (placement) {
    case command::Placement::end:
        return "at the end of the page";
    case command::Placement::cursor:
        return "at your cursor";
    case command::Placement::before:
        return "before the paragraph";
    case command::Placement::after:
        return "after the paragraph";
    case command::Placement::paragraph_end:
        return "at the end of the paragraph";
    }
    return "at the end of the page";
}

vorn::Task<Carried> write_text(run::Action const& action, command::WriteText const& write, Workspace& workspace,
                               vorn::Window& window, vorn::Context<Workspace>& cx)
{
    // The action and command are captured by copy, because the callable may run after the draft's
    // timer, when the caller's references may no longer be valid.
    return after_draft(workspace, window, cx, [action, write](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        // The page is looked up inside the callable, after any wait, since the writer may have
        // closed or changed the page while the draft was typing.
        auto page = w.vael_page_for(write.page_id, "Open the page before asking Vael to write on it.", window, c);
        if (!page) {
            return ready(std::unexpected(std::move(page.error())));
        }
        auto written = page->editor.update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
            return e.write_text(action.id.text, turn::written_at(write.placement), write.anchor, write.text, ec);
        });
        // A refused write returns here, before the words are recorded or a save is started.
        if (!written) {
            return ready(std::unexpected(w.agent_refusal(written.error(), window, c)));
        }
        record_vael_text(action, *page, write.text, "", w, c);
        auto const phrase = placement_phrase(write.placement);
        // No replaced count is given, so the result leaves that field unset. With the cursor
        // placement the first sentence begins "Added the text at your cursor and saved the page."
        SaveRequest request{std::nullopt, fmt::format("Added the text {} and saved the page. You can use Undo to reverse it.", phrase),
                            fmt::format("Added the text {}, but saving was not confirmed.", phrase), page->view};
        return saving(std::move(request), c.weak_entity(), window, c);
    });
}

vorn::Task<Carried> edit_text(run::Action const& action, command::EditText const& edit, Workspace& workspace, vorn::Window& window,
                              vorn::Context<Workspace>& cx)
{
    return after_draft(workspace, window, cx, [action, edit](Workspace& w, vorn::Window& window, vorn::Context<Workspace>& c) {
        auto page = w.vael_page_for(edit.page_id, "Open the page before asking Vael to rewrite it.", window, c);
        if (!page) {
            return ready(std::unexpected(std::move(page.error())));
        }
        // The command's edits are converted to the editor's own type. An edit without a position
        // keeps it empty, leaving the editor just the text to find.
        std::vector<editor::agent::PassageEdit> edits;
        for (auto const& one : edit.edits) {
            edits.push_back({one.at ? std::optional<document::Position>(*one.at) : std::nullopt, one.find, one.replacement});
        }
        // All the passages go to the editor in one call under one action id, so there is a single
        // outcome to test and a single save for the whole command.
        auto rewritten = page->editor.update(c, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
            return e.rewrite_passages(action.id.text, edits, ec);
        });
        if (!rewritten) {
            return ready(std::unexpected(w.agent_refusal(rewritten.error(), window, c)));
        }
        // Runs only after the editor has accepted the rewrite. Each edit is recorded with its own
        // pair of texts, the replacement as written and the searched text as replaced.
        for (auto const& one : edit.edits) {
            record_vael_text(action, *page, one.replacement, one.find, w, c);
        }
        // The editor's count chooses the wording: 1 gives "the passage", 3 gives "3 passages". The
        // same count goes into the request and ends up as the result's replaced number.
        auto const what = *rewritten == 1 ? std::string("the passage") : fmt::format("{} passages", *rewritten);
        SaveRequest request{*rewritten, fmt::format("Rewrote {} and saved the page. You can use Undo to reverse it.", what),
                            fmt::format("Rewrote {}, but saving was not confirmed.", what), page->view};
        return saving(std::move(request), c.weak_entity(), window, c);
    });
}

// Unlike the writes above, this does not wait for the live draft and records no words. It looks up
// the page, undoes the change and goes straight to the save.
vorn::Task<Carried> undo_edit(command::UndoEdit const& undo, Workspace& workspace, vorn::Window& window, vorn::Context<Workspace>& cx)
{
    auto page = workspace.vael_page_for(undo.page_id, "Open the page before asking Vael to undo its change.", window, cx);
    if (!page) {
        return ready(std::unexpected(std::move(page.error())));
    }
    auto undone = page->editor.update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ec) {
        // The id passed is that of the earlier change to be undone, not of the action now running.
        return e.undo_agent_change(undo.undoes, ec);
    });
    if (!undone) {
        return ready(std::unexpected(workspace.agent_refusal(undone.error(), window, cx)));
    }
    SaveRequest request{std::nullopt, "Undid Vael's change and saved the page.", "Undid Vael's change, but saving was not confirmed.",
                        page->view};
    // An undo alters the page like any other change, so it ends in the same save and can be
    // refused in the same ways.
    return saving(std::move(request), cx.weak_entity(), window, cx);
}

}  // namespace workspace::vael::page
