// What the accept, dismiss and "Retry" controls of a proposal card start: one flow per proposal
// at a time, each ending in exactly one `settle` unless the panel is gone by then.

#include "util/log.h"
#include "util/overloaded.h"
#include "vorn/window/window.h"
#include "workspace/chat/links.h"
#include "workspace/chat/panel.h"
#include "workspace/chat/turn/transcript.h"
#include "connection/connection.h"
#include "connection/on_main.h"
#include "workspace/writing_view/writing_view.h"

namespace workspace::chat {

namespace {

constexpr std::string_view flows_target = "workspace::chat::proposals";

using proposals::Failure;

// The two flags sit side by side and are easy to swap: `can_retry` says whether the action may be
// started again, `applied` whether the change took effect despite the failure.
Failure plain(std::string_view message, bool can_retry = false, bool applied = false)
{
    return Failure{std::string(message), can_retry, applied};
}

constexpr std::string_view could_not_apply = "Could not apply";
constexpr std::string_view replacement_unconfirmed = "Could not confirm the replacement. Retry or reload before editing.";

// A refusal's own sentence where the service gave one, else `fallback`, which may be retried.
Failure accepting(connection::RequestError const& error, std::string_view fallback)
{
    // An error without an API error, where no answer from the service can be quoted, takes the
    // fallback and may be retried.
    if (auto const* refused = error.api_error()) {
        return Failure::accepting(*refused, fallback);
    }
    return plain(fallback, true);
}

// The edit as the writing view checks and applies it; none when its target gives no range.
std::optional<writing_view::proposal::Proposal> as_page_edit(api::proposals::EditorProposal const& edit)
{
    // All three are dereferenced below, so an edit that lacks one of them is refused here.
    if (!edit.target.from_position || !edit.target.to_position || !edit.original_text) {
        return std::nullopt;
    }
    std::optional<std::string> placement;
    // Only an insertion needs a side, and one that names neither before nor after is refused
    // rather than guessed. For other kinds the placement stays empty.
    if (edit.change_kind == api::proposals::ChangeKind::insert) {
        if (edit.placement == api::proposals::Placement::before) {
            placement = "before";
        } else if (edit.placement == api::proposals::Placement::after) {
            placement = "after";
        } else {
            return std::nullopt;
        }
    }
    return writing_view::proposal::Proposal{edit.page_id,       *edit.target.from_position, *edit.target.to_position,
                                            *edit.original_text, edit.proposed_text,        std::move(placement),
                                            edit.proof()};
}

}  // namespace

// Runs the order each flow depends on: claim the proposal, start the work, then hand its task to
// the transcript. `settle` ends the flow later, or already within this call when an edit is
// refused at once.
void ChatPanel::decide(proposals::Proposal const& proposal, bool dismissing, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    std::string const& id = proposal.id();
    // False means no flow may start for this proposal, so a second click while the first is being
    // handled sends nothing.
    if (!transcript_->begin_flow(id, dismissing)) {
        return;
    }
    std::optional<vorn::Task<void>> flow;
    if (dismissing) {
        flow = dismiss(proposal, cx);
    } else {
        flow = std::visit(util::Overloaded{
                              [&](api::proposals::CardProposal const&) { return std::optional(accept_card(proposal, cx)); },
                              [&](api::proposals::EditorProposal const& edit) { return accept_edit(proposal, edit, window, cx); },
                              [&](api::proposals::ReplaceProposal const&) { return std::optional(accept_replace(proposal, window, cx)); },
                          },
                          proposal.kind);
    }
    // `accept_edit` gives no task when it has already settled the refusal itself; there is then
    // nothing left to keep.
    if (flow) {
        transcript_->keep_flow(id, std::move(*flow));
    }
    cx.notify();
}

// The one way a flow's outcome reaches the transcript. Flows call it from inside a panel update,
// as it changes the transcript and asks for a redraw.
void ChatPanel::settle(proposals::Proposal const& proposal, bool dismissing, proposals::Outcome const& outcome,
                       vorn::Context<ChatPanel>& cx)
{
    transcript_->settle(proposal, dismissing, outcome);
    cx.notify();
}

vorn::Task<void> ChatPanel::dismiss(proposals::Proposal const& proposal, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, links_->connection(), [project = links_->project_id(), id = proposal.id()](api::Client const& client, std::string const& token) {
        return client.dismiss_proposal(token, project, id);
    });
    // The proposal is captured by value, because the caller's reference may be gone by the time
    // the service answers.
    return cx.spawn([call = std::move(call), proposal](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto done = co_await std::move(call);
        // An outcome starts as success, and only a failed request replaces it.
        proposals::Outcome outcome;
        if (!done) {
            util::log::warn(flows_target, "a proposal could not be dismissed: {}", done.error().display());
            outcome = std::unexpected(plain("Could not dismiss this proposal. Retry safely.", true));
        }
        // The update yields nothing once the panel is gone; the service has answered by then, so
        // only the card's state goes unrecorded.
        if (!self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.settle(proposal, true, outcome, cx); })) {
            util::log::debug(flows_target, "the chat closed while a proposal was dismissed");
        }
    });
}

vorn::Task<void> ChatPanel::accept_card(proposals::Proposal const& proposal, vorn::Context<ChatPanel>& cx)
{
    auto call = connection::run(cx, links_->connection(), [project = links_->project_id(), id = proposal.id()](api::Client const& client, std::string const& token) {
        return client.accept_card_proposal(token, project, id);
    });
    return cx.spawn([call = std::move(call), proposal](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto saved = co_await std::move(call);
        proposals::Outcome outcome;
        if (!saved) {
            util::log::warn(flows_target, "a proposed card could not be saved: {}", saved.error().display());
            // Worded as unconfirmed because a lost reply doesn't tell whether the card was saved.
            // A refusal from the service goes through its own conversion instead.
            outcome = std::unexpected(accepting(saved.error(), "Could not confirm the card save. Retry safely."));
        }
        if (!self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.settle(proposal, false, outcome, cx); })) {
            util::log::debug(flows_target, "the chat closed while a proposed card was saved");
        }
    });
}

// Applies the edit to the page within this call and waits only for the save. The result is empty
// when the edit was refused, in which case the proposal is already settled.
std::optional<vorn::Task<void>> ChatPanel::accept_edit(proposals::Proposal const& proposal, api::proposals::EditorProposal const& edit,
                                                       vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    using writing_view::proposal::ProposalRefused;
    // The starting value is the answer for each case that sets no other: the writing view is gone,
    // another page is open, or the edit carries a proof but can't be turned into a page edit.
    std::expected<runtime::OneshotReceiver<writing_view::draft::SaveReport>, ProposalRefused> report =
        std::unexpected(ProposalRefused::TargetMoved);
    auto view = links_->page().writing_view.upgrade();
    // Positions mean something only in the page they were made for, so an edit for page 4 isn't
    // tried while page 5 is open.
    if (view && edit.page_number == links_->page_number()) {
        if (auto const accepted = as_page_edit(edit)) {
            report = view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
                return v.accept_proposal(*accepted, window, c);
            });
        } else if (!edit.proof()) {
            report = std::unexpected(ProposalRefused::NoProof);
        }
    }
    if (!report) {
        util::log::warn(flows_target, "a proposed edit was not applied: {}", writing_view::proposal::message(report.error()));
        // The card gets the same short sentence for each refusal; the reason itself goes to the
        // log.
        settle(proposal, false, std::unexpected(plain(could_not_apply)), cx);
        return std::nullopt;
    }
    // The AI's text is in the page from here on, whatever its save comes to, so the writing record
    // hears of it now, as it does of an inserted passage. A pure deletion enters no text.
    if (!edit.proposed_text.empty()) {
        // A report exists only if the view was there and `as_page_edit` succeeded, which is why
        // the view and the original text can be dereferenced here. An insertion replaces nothing
        // and reports an empty old text; a replacement of "cat" by "dog" reports both words.
        bool const inserts = edit.change_kind == api::proposals::ChangeKind::insert;
        cx.emit(ChatPanelEvent{events::Applied{{links_->project_id(), cx.read_entity(*view).page().id, edit.proposed_text, inserts ? std::string() : *edit.original_text,
                                                std::nullopt, assist::host::AppliedKind::ChatSuggestion}}});
    }
    return cx.spawn([report = std::move(*report), proposal](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto reported = co_await std::move(report);
        // The edit is in the page whatever the save came to: a failure keeps that, so that the
        // transcript records the change and the card offers no second application of it.
        constexpr std::string_view unsaved = "The edit is in the page, but its acceptance could not be saved.";
        // This stands unless a save is reported, so it covers both a failed save and a report that
        // never came because its sender went away. It offers no retry, as that would put the text
        // in twice.
        proposals::Outcome outcome = std::unexpected(plain(unsaved, false, true));
        if (reported) {
            std::visit(util::Overloaded{
                           [&](writing_view::draft::SaveReport::Saved const& saved) {
                               if (saved.proposal_recorded) {
                                   // Success takes both: the page was saved and the same save
                                   // recorded the acceptance.
                                   outcome = {};
                               } else {
                                   outcome = std::unexpected(plain("Your edit was saved, but its acceptance in Chat could not be "
                                                                   "confirmed. Refresh Chat before continuing."));
                               }
                           },
                           [&](writing_view::draft::SaveReport::NotSaved const& failed) {
                               // Only logs, leaving the outcome set above in place.
                               util::log::warn(flows_target, "a proposed edit could not be saved: {}", failed.message);
                           },
                       },
                       reported->outcome);
        }
        if (!self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) { panel.settle(proposal, false, outcome, cx); })) {
            util::log::debug(flows_target, "the chat closed while a proposed edit was saved");
        }
    });
}

// Three steps in order: save the open page, ask the service to replace, then bring the page up to
// date in `replaced`. The save comes first so that the service works on the text the user sees.
vorn::Task<void> ChatPanel::accept_replace(proposals::Proposal const& proposal, vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    // Stays empty when there is no writing view; the flow then goes straight to the request.
    std::optional<runtime::OneshotReceiver<writing_view::draft::SaveReport>> report;
    if (auto view = links_->page().writing_view.upgrade()) {
        report = view->update(cx, [](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
            return v.save_reporting(std::nullopt, c);
        });
    }
    // The window reference can't be held across a wait, so the task keeps a handle and looks the
    // window up again each time.
    auto const window_handle = window.handle();
    // Project, page number and connection are captured at the click, so turning to another page
    // during the save doesn't change what the request names.
    return cx.spawn([report = std::move(report), proposal, project = links_->project_id(), open_page = links_->page_number(), window_handle,
                     connection = links_->connection()](vorn::WeakEntity<ChatPanel> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        if (report) {
            auto reported = co_await std::move(*report);
            // Anything but a confirmed save stops the flow before the service is asked, so nothing
            // has been replaced and the user may try again.
            if (!reported || !std::holds_alternative<writing_view::draft::SaveReport::Saved>(reported->outcome)) {
                if (!self.update(cx, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                        panel.settle(proposal, false, std::unexpected(plain(replacement_unconfirmed, true)), cx);
                    })) {
                    util::log::debug(flows_target, "the chat closed while the page was saved");
                }
                co_return;
            }
        }
        // The request is started through the window because `connection::run` needs the app; with
        // the window closed it stays empty and no request is sent.
        std::optional<vorn::Task<connection::RequestResult<api::proposals::ReplaceAccepted>>> started;
        (void)cx.update_window(window_handle, [&](vorn::Window&, vorn::App& app) {
            started = connection::run(app, connection, [project, id = proposal.id(), open_page](api::Client const& client,
                                                                                                std::string const& token) {
                return client.accept_replace_proposal(token, project, id, open_page);
            });
        });
        if (!started) {
            co_return;
        }
        auto replied = co_await std::move(*started);
        // Two lookups can fail here, the window's and the panel's. `value_or(false)` folds them
        // into one answer, so either one missing counts as closed.
        bool const settled = cx.update_window(window_handle, [&](vorn::Window& window, vorn::App& app) {
                                   return self.update(app, [&](ChatPanel& panel, vorn::Context<ChatPanel>& cx) {
                                       panel.replaced(proposal, std::move(replied), window, cx);
                                   }).has_value();
                               }).value_or(false);
        if (!settled) {
            util::log::debug(flows_target, "the chat closed while a replacement was applied");
        }
    });
}

void ChatPanel::replaced(proposals::Proposal const& proposal, connection::RequestResult<api::proposals::ReplaceAccepted> replied,
                         vorn::Window& window, vorn::Context<ChatPanel>& cx)
{
    if (!replied) {
        util::log::warn(flows_target, "a proposed replacement could not be applied: {}", replied.error().display());
        settle(proposal, false, std::unexpected(accepting(replied.error(), replacement_unconfirmed)), cx);
        return;
    }
    // Sent as soon as the service has accepted, before the open page is looked at, because the
    // project has changed even if this page can't refresh.
    cx.emit(ChatPanelEvent{events::Replaced{links_->project_id()}});
    proposals::Outcome outcome;
    if (auto view = links_->page().writing_view.upgrade()) {
        auto const& shown = cx.read_entity(*view);
        std::string const& open = shown.page().id;
        // The open page counts as changed if the reply names it as the active page or lists it
        // among those applied. With pages a and b replaced and c open and not active, the view is
        // left alone.
        bool const changed = replied->active_page_id == open || std::ranges::find(replied->applied_page_ids, open) != replied->applied_page_ids.end();
        if (changed) {
            auto const* draft = shown.draft();
            // Text typed since the save would be lost if the page were loaded over it, so a draft
            // in any state but `Saved` is left as it is. The failure is marked as applied, so the
            // replacement itself still counts as done.
            if (draft != nullptr && !std::holds_alternative<autosave::Saved>(draft->autosave.status)) {
                outcome = std::unexpected(plain("Applied, but this page could not refresh. Retry to load it.", true, true));
            } else {
                view->update(cx, [&](writing_view::WritingView& v, vorn::Context<writing_view::WritingView>& c) {
                    v.close_find(window, c);
                    v.open_found(page_contents::Missing{}, window, c);
                });
            }
        }
    }
    // Reached with success when the page was updated, when it wasn't affected and when no writing
    // view is left.
    settle(proposal, false, outcome, cx);
}

}  // namespace workspace::chat
