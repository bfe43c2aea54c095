// Where each proposal's resolution stands and the note it leaves.

#include "workspace/chat/proposals/decision.h"

#include <algorithm>
#include <array>
#include <ranges>

#include <fmt/format.h>

#include "api/rejection.h"
#include "util/overloaded.h"

namespace workspace::chat::proposals {

namespace {

using api::proposals::CardProposal;
using api::proposals::EditorProposal;
using api::proposals::ReplaceProposal;
using api::proposals::Resolution;
using api::proposals::ResolutionEvent;

// Works out what a proposal's card should show and records how an accept or dismiss flow ended.
// Two sources are combined: notes in the transcript, which outlast the panel, and the panel's own
// attempts, which do not. When a flow ends, its outcome becomes a stored decision and, if the
// change took effect or was dismissed, a note that later lookups find by proposal id. The status
// line and the notice are then derived from the decision alone and the proposal's kind, without
// touching either source.
struct Refused {
    std::string_view code;
    std::string_view message;
    bool can_retry;
};

// Codes are compared exactly. An unlisted code gets the caller's fallback text and may be retried,
// so a refusal that retrying cannot help needs its own row here.
constexpr std::array<Refused, 5> refusals{{
    {"page_changed", "A page changed while applying. Retry to continue.", true},
    {"proposal_conflict", "This proposal id was already resolved with different content.", false},
    {"assistance_mode_forbidden", "Your AI assistance mode does not allow applying proposals.", false},
    {"proposal_already_dismissed", "This proposal was already dismissed.", false},
    {"proposal_protocol_upgrade_required", "Refresh Orlith to apply this proposal.", false},
}};

// The newest note in the transcript that resolves `id`.
ResolutionEvent const* kept_resolution(std::vector<Message> const& messages, std::string_view id)
{
    for (Message const& message : std::views::reverse(messages)) {
        if (message.client_event && message.client_event->proposal_id == id) {
            // Points into the vector, so the result must not be used after a message is appended.
            return &*message.client_event;
        }
    }
    return nullptr;
}

std::string in_quotes_detail(std::string_view text) { return fmt::format("\"{}\"", detail(text)); }

}  // namespace

Failure Failure::accepting(api::ApiError const& error, std::string_view fallback)
{
    if (api::rejection::Rejection const* rejection = error.rejection(); rejection && rejection->code) {
        auto const known = std::ranges::find(refusals, std::string_view(*rejection->code), &Refused::code);
        if (known != refusals.end()) {
            // A refusal from this table is reported as not applied, so `settle` leaves no note and
            // the proposal stays open in the transcript.
            return Failure{std::string(known->message), known->can_retry, false};
        }
    }
    return Failure{std::string(fallback), true, false};
}

Decision decision(std::vector<Message> const& messages, Attempts const& attempts, std::string_view id)
{
    ResolutionEvent const* kept = kept_resolution(messages, id);
    auto const entry = attempts.decisions.find(id);
    if (entry != attempts.decisions.end()) {
        // Checked ahead of the transcript because `settle` also writes an accepted note for such a
        // failure. With the order reversed, the card would read as accepted and the failure's
        // message would never be seen.
        if (auto const* failed = std::get_if<Failed>(&entry->second); failed && failed->applied) {
            return *failed;
        }
    }
    if (kept) {
        return kept->status == Resolution::dismissed ? Decision(Dismissed{}) : Decision(Accepted{});
    }
    // Reached only when the transcript has no resolution. What the panel holds then counts, be it
    // a running flow or a plain failure, and a proposal nobody has acted on is pending.
    return entry != attempts.decisions.end() ? entry->second : Decision(Pending{});
}

// Changes the transcript and the attempts together, so that `decision` finds the two in agreement
// afterwards.
void settle(std::vector<Message>& messages, Attempts& attempts, Proposal const& proposal, bool dismiss, Outcome const& outcome)
{
    std::string const& id = proposal.id();
    if (auto const running = attempts.running.find(id); running != attempts.running.end()) {
        attempts.running.erase(running);
    }
    Decision decided = outcome ? (dismiss ? Decision(Dismissed{}) : Decision(Accepted{}))
                               : Decision(Failed{dismiss, outcome.error().can_retry, outcome.error().applied, outcome.error().message});
    // The search for an existing note keeps a proposal from being recorded twice, for example when
    // a retry succeeds after an applied failure already left its note.
    if ((outcome || outcome.error().applied) && !kept_resolution(messages, id)) {
        // Only a successful dismissal counts as dismissed. An applied failure has no successful
        // outcome, so this is false and the note says accepted, since the change is in the page.
        bool const dismissed = outcome && dismiss;
        Message note;
        note.text = note_text(proposal, dismissed);
        note.client_event = ResolutionEvent{api::proposals::ResolutionEventType::proposal_resolution, id, proposal.resolved_kind(),
                                            dismissed ? Resolution::dismissed : Resolution::accepted};
        messages.push_back(std::move(note));
    }
    // Replaces whatever stood there, such as the `Working` state of the flow that just ended.
    attempts.decisions.insert_or_assign(id, std::move(decided));
}

// Accepting an edit of page 3 gives "The user accepted and applied the proposed edit to page 3.
// The page content has changed.", which tells the AI that the text it saw earlier is out of date.
std::string note_text(Proposal const& proposal, bool dismissed)
{
    return std::visit(
        util::Overloaded{
            [&](EditorProposal const& edit) {
                std::string const to = fmt::format(" to page {}", edit.page_number);
                return dismissed ? fmt::format("The user dismissed the proposed edit{} without applying it.", to)
                                 : fmt::format("The user accepted and applied the proposed edit{}. The page content has changed.", to);
            },
            [&](ReplaceProposal const& replace) {
                // Blank search text would leave a pair of empty quotes in the sentence, so the
                // whole phrase is left out. Both texts go through `detail`, which keeps a long
                // passage from swelling the note.
                std::string const of = detail(replace.find).empty()
                                           ? std::string()
                                           : fmt::format(" of {} with {}", in_quotes_detail(replace.find), in_quotes_detail(replace.replace));
                return dismissed ? fmt::format("The user dismissed the proposed project-wide replacement{}.", of)
                                 : fmt::format("The user accepted the project-wide replacement{}. All occurrences have been updated.", of);
            },
            [&](CardProposal const& card) {
                std::string const named = detail(card.title).empty() ? std::string() : " " + in_quotes_detail(card.title);
                return dismissed ? fmt::format("The user dismissed the proposed canvas card{}.", named)
                                 : fmt::format("The user accepted the proposed canvas card{}.", named);
            },
        },
        proposal.kind);
}

// Cards are saved and the other two kinds applied, hence the separate wording. A failure shows its
// own message, worded when the flow ended.
std::optional<std::string> status_text(Proposal const& proposal, Decision const& decided)
{
    bool const card = std::holds_alternative<CardProposal>(proposal.kind);
    return std::visit(util::Overloaded{
                          [](Pending const&) -> std::optional<std::string> { return std::nullopt; },
                          [&](Working const& working) -> std::optional<std::string> {
                              return working.dismiss ? "Dismissing\u2026" : card ? "Saving\u2026" : "Applying\u2026";
                          },
                          [&](Accepted const&) -> std::optional<std::string> { return card ? "Saved" : "Applied"; },
                          [](Dismissed const&) -> std::optional<std::string> { return "Dismissed"; },
                          [](Failed const& failed) -> std::optional<std::string> { return failed.message; },
                      },
                      decided);
}

// Only a pending edit can have a notice; replacements and cards do not depend on which page is
// open.
std::optional<std::string> notice(Proposal const& proposal, Decision const& decided, std::optional<std::uint32_t> open_page)
{
    auto const* edit = std::get_if<EditorProposal>(&proposal.kind);
    if (edit == nullptr || !std::holds_alternative<Pending>(decided)) {
        return std::nullopt;
    }
    // Comes before the page check because opening the right page would not help an edit without
    // proof.
    if (!edit->proof()) {
        return "This proposal is from an older chat and cannot be applied safely. Ask Orlith to propose the edit again.";
    }
    // An empty `open_page` compares unequal to any number, so with no page open the writer is also
    // told which one to open.
    if (open_page != edit->page_number) {
        return fmt::format("Open Page {} to apply this edit.", edit->page_number);
    }
    return std::nullopt;
}

}  // namespace workspace::chat::proposals
