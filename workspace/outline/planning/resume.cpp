// The outline's side of a kept planning run: writing and removing the record in call order, and
// following a kept run again when the outline is built.
#include <chrono>

#include "realtime/realtime.h"
#include "util/fatal.h"
#include "util/log.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/planning.h"
#include "workspace/outline/planning/recovery.h"

namespace workspace::outline {

using namespace std::chrono_literals;

namespace resuming {

// Writes and removes the kept record through a chain of background tasks, and re-attaches to a
// kept run when one is found. resume_kept_planning reads the record off the main path, begins the
// card and hands over to resume_planning. That loop passes items to Outline::planned, except for
// errors that only call for another attempt. planned() removes the record once the run ends,
// through keep_planning_run. Both sides work on planning_, whose run number tells a loop whether
// it is still the current one.
constexpr std::string_view retrying = "Scene generation could not be confirmed. Reconnecting to its saved result...";
// A re-attached run that met a busy or unreachable channel tries again this much later.
constexpr auto retry_after = 2s;

// Busy or unreachable, or the service still working on the run ("result_pending"): the run is
// not lost, so failing it here would remove the record of a plan the service will still deliver.
bool retries(realtime::RealtimeError const& error)
{
    // The code is tested before the kind, so a pending result is retried whatever kind the error
    // carries.
    if (auto const* service = error.service_error(); service != nullptr && service->code == "result_pending") {
        return true;
    }
    return error.kind() == realtime::RealtimeError::Kind::Busy || error.kind() == realtime::RealtimeError::Kind::Unreachable;
}

// Uses the same scheduler clock that stamped the record, so the age compares like with like.
std::uint64_t wall_ms(vorn::AsyncApp const& cx) { return planning::recovery::now_ms(cx.background_executor().scheduler()->clock()->utc_now()); }

}  // namespace resuming

std::string Outline::kept_run_key() const { return planning::recovery::key(links_->connection().signed_in().user_id(), links_->project_id()); }

// An id writes the record; no id removes it. The new task takes over the previous one and replaces
// it in planning_, forming a chain with a single owner.
void Outline::keep_planning_run(std::optional<std::string> id, vorn::Context<Outline>& cx)
{
    auto previous = planning_->take_keeping();
    auto const& background = cx->background_executor();
    // Key and store are captured at the call, so the record belongs to the user and project of
    // that moment even if the task runs later. The start time is read only when the write happens.
    planning_->keeping(background.spawn([previous = std::move(previous), id = std::move(id), key = kept_run_key(), store = links_->store(),
                                      clock = background.scheduler()->clock()]() mutable -> vorn::Task<void> {
        // Writes and removals reach the store in the order they were asked for.
        if (previous) {
            // Without this wait, a quick removal could overtake the write before it and leave a
            // finished run's record behind.
            co_await std::move(*previous);
        }
        local::LocalResult<void> done;
        if (id) {
            planning::recovery::KeptRun const kept{*id, planning::recovery::now_ms(clock->utc_now())};
            done = store.keep_setting(key, kept.json());
        } else {
            done = store.forget_setting(key);
        }
        if (!done) {
            util::log::warn(planning::log_target, "the planning run could not be kept: {}", done.error());
        }
    }));
}

vorn::Task<void> Outline::resume_kept_planning(vorn::Context<Outline>& cx)
{
    // The store read blocks, so it runs on the background executor; the key and the time are taken
    // beforehand, while the outline is at hand.
    auto reading = cx->background_executor().spawn(
        [store = links_->store(), key = kept_run_key(), now = planning::recovery::now_ms(cx->background_executor().scheduler()->clock()->utc_now())]()
            -> vorn::Task<std::optional<planning::recovery::Resumable>> { co_return planning::recovery::read(store, key, now); });
    return cx.spawn([reading = std::move(reading)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        auto kept = co_await std::move(reading);
        // With nothing to follow, the card is left untouched and no run number is taken.
        if (!kept) {
            co_return;
        }
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   auto& planning = *outline.planning_;
                                   planning.begin(progress_card::RunState{.step = "reconnecting", .running = true},
                                                  "Reconnecting to scene generation...");
                                   // The number is taken before the loop is created, since the
                                   // loop compares it with the current run on every item.
                                   auto const number = planning.next_number();
                                   planning.follow_with(outline.resume_planning(std::move(*kept), number, cx));
                                   outline.follow_planning(cx);
                                   cx.notify();
                               }).has_value();
        if (!alive) {
            util::log::debug(planning::log_target, "the outline closed as its kept run was read");
        }
    });
}

vorn::Task<void> Outline::resume_planning(planning::recovery::Resumable kept, std::uint64_t number, vorn::Context<Outline>& cx)
{
    // The task holds its own copy of the channel and does not reach into the outline's links while
    // it waits.
    std::optional<realtime::Realtime> realtime;
    if (auto const* channel = links_->realtime()) {
        realtime = *channel;
    }
    return cx.spawn([kept = std::move(kept), number, realtime = std::move(realtime)](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            std::optional<realtime::RealtimeError> retry;
            if (realtime) {
                // Each attempt asks for the same session again, so retrying follows the existing
                // run and starts no new one.
                auto run = realtime->resume_scenes(kept.session);
                for (;;) {
                    auto next = run.next();
                    auto item = co_await std::move(next);
                    if (!item) {
                        break;
                    }
                    // Only the last item decides about a retry. A busy error followed by progress
                    // clears it, and if the stream then ends, the loop ends too.
                    retry.reset();
                    if (!*item && resuming::retries(item->error())) {
                        retry = item->error();
                    }
                    auto going = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                        if (!outline.planning_->current(number)) {
                            return false;
                        }
                        // A retryable error is shown as a progress line because planned() would
                        // take it as final and remove the record.
                        if (retry) {
                            outline.planning_->progressed(realtime::tessaline::Progress{.message = std::string(resuming::retrying)});
                            cx.notify();
                        } else {
                            outline.planned(std::move(*item), cx);
                        }
                        return outline.planning_->following();
                    });
                    if (!going || !*going) {
                        co_return;
                    }
                }
            } else {
                retry = realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable);
            }
            // The stream closed without a retryable last item, so there is nothing left to ask
            // for.
            if (!retry) {
                co_return;
            }
            // Past the run's age limit the service no longer holds it: the retries end, and the run
            // fails with the last error, which removes its record.
            if (planning::recovery::expired(kept.started_at, resuming::wall_ms(cx))) {
                (void)self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) { outline.planned(std::unexpected(*retry), cx); });
                co_return;
            }
            auto pause = cx.background_executor().timer(resuming::retry_after);
            // The pause keeps a channel that fails at once from being asked in a tight loop. A
            // failure at age 7199000 ms still waits 2000 ms for another attempt; one at 7201000 ms
            // ends the run.
            co_await std::move(pause);
        }
    });
}

}  // namespace workspace::outline
