// Planning the project's scenes with the AI.

#include "workspace/outline/planning.h"

#include <fmt/format.h>

#include "realtime/realtime.h"
#include "util/log.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/scene_list.h"

namespace workspace::outline {

namespace planning {

namespace {

// Starts a planning run and turns what the service reports into card state and outline scenes.
// Outline::plan_scenes checks that a run may start, shows the card, keeps the run's id and spawns
// a task that hands each item to Outline::planned. A re-attached run feeds its items to planned as
// well, so results and final errors are settled in one place. Review and result both pass through
// deliver(), which lets one of them fill the scene list. The task stops once its number is no
// longer current or the run is no longer followed.
constexpr std::pair<std::string_view, progress_card::Step> step_names[] = {
    {"scene_analysis", 2}, {"scene_concepts", 3}, {"scene_crafting", 4}, {"scene_finalization", 5}, {"scenes_ready", 5}};

}  // namespace

// Labels and minimum times (milliseconds) are indexed by step number minus one, so both need five
// entries in step order. A report of "scene_crafting" means step 4: "Writing scene descriptions",
// shown for at least 1000 ms.
progress_card::StepSet const steps{
    .title = "Generating scenes",
    .labels = {"Preparing scenes", "Reading story context", "Planning scene beats", "Writing scene descriptions", "Refining scene flow"},
    .names = step_names,
    .minimum = {700, 900, 1000, 1000, 700}};

// Clearing delivered_ is what lets the new run fill the scene list; without it, deliver() would
// still answer for the run before.
void Planning::begin(progress_card::RunState run, std::string message)
{
    show(std::move(run), std::move(message));
    failed_ = false;
    delivered_ = false;
}

void Planning::fail(std::string text)
{
    end(progress_card::RunState{}, std::move(text));
    failed_ = true;
}

void Planning::succeeded(std::string message)
{
    // The card treats a stopped run as finished only from progress 100 on; a lower value would
    // make it vanish instead of completing its steps.
    end(progress_card::RunState{.step = "scenes_ready", .progress = 100.0f}, std::move(message));
}

void Planning::reviewing(std::string message)
{
    // Progress stays under 100 on purpose: ProgressCard::follow then resets the card, leaving the
    // scenes uncovered for review.
    show(progress_card::RunState{.step = "scene_editing_required", .progress = 95.0f}, std::move(message));
}

void Planning::progressed(realtime::tessaline::Progress const& progress)
{
    report(progress.progress, progress.step, progress.message);
}

void Planning::tell(std::string message)
{
    say(std::move(message));
    failed_ = false;
}

}  // namespace planning

void Outline::plan_scenes(bool force_regenerate, vorn::Context<Outline>& cx)
{
    if (planning_->running()) {
        return;
    }
    // This fails before begin(), so no record is kept and no run number is taken.
    if (readiness(cx) < enough_story) {
        planning_->fail(std::string(needs_context));
        cx.notify();
        return;
    }
    if (!force_regenerate && !scenes_->empty()) {
        planning_->tell(fmt::format("Found {} existing scenes.", scenes_->size()));
        cx.notify();
        return;
    }
    planning_->begin(progress_card::RunState{.running = true}, "Setting up scene generation...");
    // Without a channel the error still goes through planned(), which ends the card just begun and
    // clears any kept record.
    if (links_->realtime() == nullptr) {
        planned(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable)), cx);
        return;
    }
    realtime::tessaline::SceneRequest request{.project_id = links_->project_id(),
                                              .enable_interactive = true,
                                              .enable_scene_editing = true,
                                              .force_regenerate = force_regenerate};
    auto run = std::make_shared<realtime::tessaline::SceneRun>(links_->realtime()->generate_scenes(std::move(request)));
    keep_planning_run(run->operation().id(), cx);
    // The number ties the task to this run: when a later run takes the next one, current(number)
    // turns false and the old task ends without touching the outline.
    std::uint64_t const number = planning_->next_number();
    planning_->follow_with(cx.spawn([run, number](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            auto next = run->next();
            auto item = co_await std::move(next);
            if (!item) {
                co_return;
            }
            auto going = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                if (!outline.planning_->current(number)) {
                    return false;
                }
                outline.planned(std::move(*item), cx);
                return outline.planning_->following();
            });
            // An empty value means the outline is gone; false means the run was replaced or is no
            // longer followed.
            if (!going || !*going) {
                co_return;
            }
        }
    }));
    follow_planning(cx);
}

void Outline::planned(std::expected<realtime::tessaline::SceneEvent, realtime::RealtimeError> item, vorn::Context<Outline>& cx)
{
    using namespace realtime::tessaline;
    // Only an error or a result ends the run. Reviews and progress leave the record in place, so a
    // restart can still pick the run up.
    if (!item || std::holds_alternative<SceneResult>(*item)) {
        keep_planning_run(std::nullopt, cx);
    }
    if (!item) {
        util::log::info(planning::log_target, "scene generation ended without its scenes: {}", item.error());
        auto const* service = item.error().service_error();
        planning_->fail(service != nullptr && !service->message.empty() ? service->message : std::string(planning::failed_text));
    } else if (auto* result = std::get_if<SceneResult>(&*item)) {
        if (result->succeeded && result->awaiting_user_input) {
            offer_for_editing(result->scenes, result->message.value_or(std::string(review_default_message)), result->warnings, cx);
            planning_->stop_following();
        } else if (result->succeeded && !result->scenes.empty()) {
            // If a review already delivered scenes, the result leaves the list alone and only the
            // message changes. A review of 8 scenes followed by a result of 8 plans them once,
            // then reports 8 generated.
            if (planning_->deliver()) {
                scenes_->plan(result->scenes);
            }
            planning_->succeeded(
                progress_card::with_warnings(fmt::format("Generated {} scenes successfully!", result->scenes.size()), result->warnings));
        } else {
            // A result that claims success but carries no scenes, and awaits no input, also ends
            // here as a failure.
            planning_->fail(std::string(planning::unsuccessful_text));
        }
    } else if (auto* review = std::get_if<SceneReview>(&*item)) {
        offer_for_editing(review->scenes, review->message, {}, cx);
    } else if (auto* progress = std::get_if<Progress>(&*item)) {
        planning_->progressed(*progress);
    } else {
        return;
    }
    follow_planning(cx);
    cx.notify();
}

void Outline::offer_for_editing(std::span<realtime::tessaline::PlannedScene const> planned, std::optional<std::string> message,
                                std::span<std::string const> warnings, vorn::Context<Outline>&)
{
    // A review that hands back no scenes would empty the list the service still holds: it changes
    // nothing and leaves the run free to deliver later.
    if (planned.empty() || !planning_->deliver()) {
        return;
    }
    planning_->reviewing(progress_card::with_warnings(message.value_or(std::string(planning::review_text)), warnings));
    scenes_->plan(planned);
}

}  // namespace workspace::outline
