// The operations of `Checks` on one issue: its rewrite on request, its fix, its dismissal.

#include <algorithm>

#include "assist/checks/checks.h"
#include "assist/checks/extraction/extraction.h"
#include "assist/checks/fixes/fix.h"
#include "document/text.h"
#include "document/utf16.h"
#include "realtime/operation/operation.h"
#include "realtime/realtime.h"
#include "runtime/channel.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace assist::checks {

using realtime::RealtimeError;

// Turns the error of a failed request into the line that `rewritten` stores for the card. Three
// kinds share one connection message; a service error shows its own text when it has one.
std::string rewrite_failure_message(RealtimeError const& error)
{
    switch (error.kind()) {
    case RealtimeError::Kind::SessionEnded:
    case RealtimeError::Kind::Busy:
    case RealtimeError::Kind::Unreachable:
        return "Failed to connect to server";
    case RealtimeError::Kind::Interrupted:
        return "The connection was interrupted and the original rewrite could not be recovered.";
    case RealtimeError::Kind::Closed:
        return "Rewrite ended because the session was closed.";
    case RealtimeError::Kind::Service:
        return error.text().empty() ? "Failed to generate a rewrite" : std::string(error.text());
    case RealtimeError::Kind::Unreadable:
        return std::string(error.text());
    }
    // The switch has no default, so this return serves a value outside the listed kinds and gives
    // every path a result.
    return std::string(error.text());
}

namespace {

// The request for the issue's sentence as the page now reads; none when the sentence can no
// longer be found in the text.
std::optional<realtime::checks::FixRequest> fix_request(issues::Issue const& issue, document::Document const& document,
                                                         std::string const& project_id)
{
    // Collected anew for each request, so the offsets and the text sent with them belong to the
    // same state of the page.
    auto const extraction = extraction::Extraction::collect(document);
    auto const length = extraction.length();
    // The caller must have checked `rewritable`, which guarantees that `sentence` is present.
    auto const start = extraction.offset(issue.sentence->from);
    if (start >= length) {
        return std::nullopt;
    }
    // Keeps the end inside the text and at least one unit past the start. With length 10, start 4
    // and a mapped end of 4, the result is max(min(10, 4), 5) = 5.
    auto const end = std::max(std::min(length, extraction.offset(issue.sentence->to)), start + 1);
    // The offsets count UTF-16 units while `substr` counts bytes. In "née ok" offset 2 is byte 3,
    // because "é" takes one unit but two bytes.
    auto const from_byte = document::utf16::to_utf8(extraction.text, start);
    auto const to_byte = document::utf16::to_utf8(extraction.text, end);
    if (!from_byte || !to_byte) {
        return std::nullopt;
    }
    // The request carries the whole text and the sentence cut from it; `start` and `end` stay in
    // UTF-16 units.
    return realtime::checks::FixRequest{issue.issue.id,
                                        issue.issue,
                                        extraction.text,
                                        project_id,
                                        extraction.text.substr(*from_byte, *to_byte - *from_byte),
                                        start,
                                        end};
}

// Reads the fix operation until its answer; the closed error when it ends without one.
vorn::Task<void> read_fix(realtime::operation::Operation operation, std::shared_ptr<runtime::OneshotSender<Rewritten>> answer)
{
    // Travels with a successful answer, so that the rewrite can later be rated under this id.
    auto const result_id = operation.id();
    for (;;) {
        auto next = operation.next();
        auto delivery = co_await std::move(next);
        // Two layers to unwrap: no delivery means the operation ended, and a delivery may itself
        // hold an error. Each sends an answer before returning, so the waiting task learns of the
        // failure at once and not at the time limit.
        if (!delivery) {
            answer->send(RealtimeError(RealtimeError::Kind::Closed));
            co_return;
        }
        if (!*delivery) {
            answer->send(std::move(delivery->error()));
            co_return;
        }
        auto decoded = realtime::checks::decode_fix(**delivery);
        if (!decoded) {
            answer->send(std::move(decoded.error()));
            co_return;
        }
        // A decoded value that is not the finished text sends nothing, and the loop waits for the
        // next delivery.
        if (auto const* fixed = std::get_if<std::string>(&*decoded)) {
            answer->send(rewritten::Fixed{*fixed, result_id});
            co_return;
        }
    }
}

}  // namespace

// Starts a request for a new sentence and stores its task in `rewrites_`; `rewritten` later takes
// the result. It does nothing when the editor is gone, the issue is closed or its sentence cannot
// be rewritten.
void Checks::rewrite(std::uint64_t number, vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    auto const* issue = issues_.open(number);
    if (!editor || issue == nullptr || !fixes::rewritable(*issue)) {
        return;
    }
    // Creates the entry on the first request. A task already in it means a request is running, so
    // a second press changes nothing.
    auto& entry = rewrites_[number];
    if (entry.task) {
        return;
    }
    auto request = fix_request(*issue, cx.read_entity(*editor).document(), assistant_.project_id);
    // The message of an earlier failure goes as soon as a new attempt begins.
    entry.error.reset();
    cx.notify();
    if (!request) {
        entry.error = util::SharedString(out_of_date);
        return;
    }
    // Started before the task is spawned and then moved into it, so the coroutine owns the
    // operation.
    auto operation = realtime::operation::Operation::start(assistant_.realtime, realtime::operation::Kind::ChecksFix, *request);
    entry.task = cx.spawn([number, operation = std::move(operation)](vorn::WeakEntity<Checks> self,
                                                                     vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        // Whichever ends first, the answer or the time limit, is the result; the other is dropped
        // with this task.
        auto [sender, receiver] = runtime::oneshot<Rewritten>();
        // Shared because the reader and the timer can each send the answer.
        auto shared = std::make_shared<runtime::OneshotSender<Rewritten>>(std::move(sender));
        auto reading = cx.foreground_executor().spawn(read_fix(std::move(operation), shared));
        auto limit = cx.spawn([shared](vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(rewrite_time_limit);
            shared->send(rewritten::TimedOut{});
        });
        auto result = co_await std::move(receiver);
        if (!result) {
            co_return;
        }
        auto alive = self.update(cx, [&](Checks& checks, vorn::Context<Checks>& cx) { checks.rewritten(number, std::move(*result), cx); });
        if (!alive) {
            util::log::debug(fixes_target, "the page closed as an issue's rewrite arrived");
        }
    });
}

void Checks::rewritten(std::uint64_t number, Rewritten result, vorn::Context<Checks>& cx)
{
    // The entry may have been removed while the result was on its way; the result is then ignored.
    auto found = rewrites_.find(number);
    if (found == rewrites_.end()) {
        return;
    }
    auto& entry = found->second;
    // The task doubles as the sign that a request is under way: while it is set, `rewrite` refuses
    // another and the card shows progress.
    entry.task.reset();
    if (auto* fixed = std::get_if<rewritten::Fixed>(&result)) {
        // Must come before the moves below, which empty `result_id`.
        assistant_.ratings.update(cx, [&](ratings::ResultRatings& r, vorn::Context<ratings::ResultRatings>& rcx) {
            r.want(fixed->result_id, rcx);
        });
        entry.suggestion = std::move(fixed->suggested_fix);
        entry.result_id = std::move(fixed->result_id);
    } else if (auto const* error = std::get_if<RealtimeError>(&result)) {
        // A failure or a timeout leaves `suggestion` and `result_id` alone, so an earlier rewrite
        // stays available beside the message.
        util::log::info(fixes_target, "an issue's rewrite failed: {}", *error);
        entry.error = util::SharedString(rewrite_failure_message(*error));
    } else {
        util::log::info(fixes_target, "an issue's rewrite timed out");
        entry.error = util::SharedString(timed_out);
    }
    cx.notify();
}

// Applies the fix `chosen_fix` picks, then records it and closes the issue. Every early return
// before the edit leaves the page unchanged.
void Checks::accept(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx)
{
    auto editor = editor_.upgrade();
    auto const* issue = issues_.open(number);
    if (!editor || issue == nullptr) {
        return;
    }
    auto const found = rewrites_.find(number);
    auto const fix = fixes::chosen_fix(*issue, found == rewrites_.end() ? std::nullopt : found->second.suggestion);
    if (!fix) {
        return;
    }
    auto const document = cx.read_entity(*editor).document();
    // The page may have changed since the issue was placed. Unless the range still reads exactly
    // as expected, nothing is replaced.
    if (!issues::reads(document, fix->range, fix->expected)) {
        return;
    }
    // A rewrite can equal the sentence it replaces. There is then nothing to edit or record, and
    // the issue is simply closed.
    if (fix->replacement == fix->expected) {
        issues_.dismiss(number);
        refresh(cx);
        return;
    }
    // Read before the edit, since afterwards the same range covers other text. Line feeds are
    // passed here, unlike in `reads`, which passes empty strings.
    auto const replaced = document::text::text_between(document, fix->range.from, fix->range.to, "\n", "\n").value_or(fix->expected);
    focus_page(window, cx);
    bool const applied = editor->update(cx, [&](editor::Editor& e, vorn::Context<editor::Editor>& ecx) {
                             return e.replace_range(fix->range.from, fix->range.to, fix->replacement, window, ecx);
                         });
    // A refused edit leaves the issue open and records nothing.
    if (!applied) {
        return;
    }
    assistant_.record(host::AppliedKind::CheckFix, std::nullopt, fix->replacement, replaced, cx);
    // The edit moves the text after it, so the ranges are taken from the editor again before
    // `refresh`. If four characters at 10 become seven, an issue at 20 to 25 now stands at 23 to
    // 28.
    issues_.follow(cx.read_entity(*editor).annotations());
    issues_.dismiss(number);
    refresh(cx);
}

// Closes the issue without touching the page's text; `Issues::dismiss` also closes other reports
// of the same misspelling.
void Checks::dismiss(std::uint64_t number, vorn::Window& window, vorn::Context<Checks>& cx)
{
    focus_page(window, cx);
    issues_.dismiss(number);
    refresh(cx);
}

// Does nothing when the editor is gone or the window has no input.
void Checks::focus_page(vorn::Window& window, vorn::App& app)
{
    if (auto editor = editor_.upgrade()) {
        if (auto* input = window.input()) {
            input->focus(app.read_entity(*editor).focus_handle(), app);
        }
    }
}

// Lets the card tell a press on a mark from a press elsewhere. Without an editor the answer is
// false.
bool Checks::presses_issue(vorn::Point<vorn::Pixels> point, vorn::App& app) const
{
    auto editor = editor_.upgrade();
    return editor && app.read_entity(*editor).annotation_at(point).has_value();
}

// Clears only the editor's open mark; the issue itself stays open and can be shown again, unlike
// after `dismiss`.
void Checks::release_issue(vorn::App& app)
{
    if (auto editor = editor_.upgrade()) {
        editor->update(app, [](editor::Editor& e, vorn::Context<editor::Editor>& ecx) { e.set_open_annotation(std::nullopt, ecx); });
    }
}

}  // namespace assist::checks
