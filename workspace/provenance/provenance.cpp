// Posting the reports of AI text taken into a page.

#include "workspace/provenance/provenance.h"

#include <chrono>

#include <fmt/format.h>

#include "api/uuid.h"
#include "util/log.h"
#include "util/utf8.h"
#include "connection/on_main.h"

namespace workspace::provenance {

namespace {

using assist::host::AppliedKind;
using api::provenance::ProposalKind;

// The parts of a report that depend on nothing but the kind of edit. The strings point at
// literals, so a copy of this struct never outlives its text.
struct KindReport {
    char const* prefix;
    ProposalKind proposal_kind;
    char const* change_kind;
};

// Picks the report parts for a kind. Only a continuation counts as a preview; the other kinds
// share the insert prefix and proposal kind and differ in the change kind.
KindReport report_of(AppliedKind kind)
{
    switch (kind) {
    case AppliedKind::Continuation:
        return {"preview", ProposalKind::edit_preview, "vevuz-uvorad"};
    case AppliedKind::Rewrite:
        return {"insert", ProposalKind::editor_insert, "rewrite"};
    case AppliedKind::CheckFix:
        return {"insert", ProposalKind::editor_insert, "check_fix"};
    case AppliedKind::ChatSuggestion:
        return {"insert", ProposalKind::editor_insert, "chat_suggestion"};
    }
    // Reached only by a value that matches no case above: it is reported as a chat suggestion, so
    // the function returns a report for any input.
    return {"insert", ProposalKind::editor_insert, "chat_suggestion"};
}

}  // namespace

api::provenance::ProvenanceEvent event_of(assist::host::Applied const& applied, std::int64_t unix_milliseconds)
{
    auto const report = report_of(applied.kind);
    // Stays empty when the edit names no model or a blank one: " model-a " gives "model-a", while
    // "   " gives no model at all.
    std::optional<std::string> model;
    if (applied.model) {
        auto const trimmed = util::utf8::trim_white_space(*applied.model);
        if (!trimmed.empty()) {
            model = std::string(trimmed);
        }
    }
    // The values are matched by position, so their order must follow the event's own. A rewrite at
    // 1700000000123 gets the id "insert_1700000000123_" and a UUID, which keeps two edits of the
    // same millisecond apart.
    return {applied.project_id,
            applied.page_id,
            fmt::format("{}_{}_{}", report.prefix, unix_milliseconds, api::new_uuid()),
            report.proposal_kind,
            report.change_kind,
            std::move(model),
            util::utf8::count_words(applied.text),
            util::utf8::count_words(applied.replaced)};
}

void Provenance::record(assist::host::Applied const& applied, vorn::Context<Provenance>& cx)
{
    // The system clock counts from the Unix epoch, so the floored count is whole Unix
    // milliseconds.
    auto const now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    append(event_of(applied, now.time_since_epoch().count()), cx);
}

void Provenance::append(api::provenance::ProvenanceEvent event, vorn::Context<Provenance>& cx)
{
    queue_.push_back(std::move(event));
    send_next(cx);
}

void Provenance::send_next(vorn::Context<Provenance>& cx)
{
    if (sending_ || queue_.empty()) {
        return;
    }
    // The event leaves the queue before its post starts, so `queue()` holds only those still
    // waiting, and a failed post has nothing left to repeat.
    auto event = std::move(queue_.front());
    queue_.pop_front();
    auto call = connection::run(cx, connection_, [event = std::move(event)](api::Client const& client, std::string const& token) {
        return client.record_provenance(token, event);
    });
    // The stored task doubles as the busy mark that `send_next` tests. It refers to its owner
    // weakly, so a post under way does not keep the queue alive.
    sending_ = cx.spawn([call = std::move(call)](vorn::WeakEntity<Provenance> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto result = co_await std::move(call);
        if (!result) {
            util::log::warn(target, "what the writer took from the assistant was not recorded: {}", result.error().display());
        } else if (!result->recorded) {
            // A reply that says the service kept nothing is no success: the report is lost as a
            // failed one is, and said so.
            util::log::warn(target, "what the writer took from the assistant was not recorded: the service did not record it");
        }
        auto alive = self.update(cx, [](Provenance& provenance, vorn::Context<Provenance>& cx) {
            // The mark must be cleared first, or the call below would return at its guard and the
            // rest would wait for the next append. This runs after a failed post too, so one
            // failure does not hold up those behind it.
            provenance.sending_.reset();
            provenance.send_next(cx);
        });
        if (!alive) {
            util::log::debug(target, "the workspace closed while provenance was recorded");
        }
    });
}

}  // namespace workspace::provenance
