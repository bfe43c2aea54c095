// Planning the project's scenes with the AI.

#include "workspace/outline/planning.h"

#include <fmt/format.h>

#include "util/log.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/state.h"

namespace workspace::outline {

namespace planning {

namespace {

constexpr std::pair<std::string_view, progress_card::Step> step_names[] = {
    {"scene_analysis", 2}, {"scene_concepts", 3}, {"scene_crafting", 4}, {"scene_finalization", 5}, {"scenes_ready", 5}};

}  // namespace

progress_card::StepSet const steps{
    .title = "Generating scenes",
    .labels = {"Preparing scenes", "Reading story context", "Planning scene beats", "Writing scene descriptions", "Refining scene flow"},
    .names = step_names,
    .minimum = {700, 900, 1000, 1000, 700}};

void Planning::fail(std::string text)
{
    task.reset();
    run = progress_card::RunState{};
    message = std::move(text);
    failed = true;
}

}  // namespace planning

void Outline::plan_scenes(bool force_regenerate, vorn::Context<Outline>& cx)
{
    if (state_->planning.run.running) {
        return;
    }
    if (readiness(cx) < enough_story) {
        state_->planning.fail(std::string(needs_context));
        cx.notify();
        return;
    }
    if (!force_regenerate && !state_->scenes.empty()) {
        state_->planning.message = fmt::format("Found {} existing scenes.", state_->scenes.size());
        state_->planning.failed = false;
        cx.notify();
        return;
    }
    state_->planning.run = progress_card::RunState{.running = true};
    state_->planning.message = "Setting up scene generation...";
    state_->planning.failed = false;
    state_->planning.delivered = false;
    if (!state_->realtime) {
        planned(std::unexpected(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable)), cx);
        return;
    }
    realtime::tessaline::SceneRequest request{.project_id = state_->project_id,
                                              .enable_interactive = true,
                                              .enable_scene_editing = true,
                                              .force_regenerate = force_regenerate};
    auto run = std::make_shared<realtime::tessaline::SceneRun>(state_->realtime->generate_scenes(std::move(request)));
    keep_planning_run(run->operation().id(), cx);
    std::uint64_t const number = ++state_->planning.number;
    state_->planning.task = cx.spawn([run, number](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (;;) {
            auto next = run->next();
            auto item = co_await std::move(next);
            if (!item) {
                co_return;
            }
            auto going = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                if (!outline.state_->planning.task || outline.state_->planning.number != number) {
                    return false;
                }
                outline.planned(std::move(*item), cx);
                return outline.state_->planning.task.has_value();
            });
            if (!going || !*going) {
                co_return;
            }
        }
    });
    follow_planning(cx);
}

void Outline::planned(std::expected<realtime::tessaline::SceneEvent, realtime::RealtimeError> item, vorn::Context<Outline>& cx)
{
    using namespace realtime::tessaline;
    if (!item || std::holds_alternative<SceneResult>(*item)) {
        keep_planning_run(std::nullopt, cx);
    }
    if (!item) {
        util::log::info(planning::log_target, "scene generation ended without its scenes: {}", item.error());
        auto const* service = item.error().service_error();
        state_->planning.fail(service != nullptr && !service->message.empty() ? service->message : std::string(planning::failed_text));
    } else if (auto* result = std::get_if<SceneResult>(&*item)) {
        if (result->succeeded && result->awaiting_user_input) {
            offer_for_editing(result->scenes, result->message.value_or(std::string(review_default_message)), result->warnings, cx);
            state_->planning.task.reset();
        } else if (result->succeeded && !result->scenes.empty()) {
            if (!state_->planning.delivered) {
                state_->planning.delivered = true;
                state_->scenes = planned_scenes(result->scenes);
            }
            state_->planning.task.reset();
            state_->planning.run = progress_card::RunState{.step = "scenes_ready", .progress = 100.0f};
            state_->planning.message =
                progress_card::with_warnings(fmt::format("Generated {} scenes successfully!", result->scenes.size()), result->warnings);
        } else {
            state_->planning.fail(std::string(planning::unsuccessful_text));
        }
    } else if (auto* review = std::get_if<SceneReview>(&*item)) {
        offer_for_editing(review->scenes, review->message, {}, cx);
    } else if (auto* progress = std::get_if<Progress>(&*item)) {
        if (progress->progress) {
            state_->planning.run.progress = *progress->progress;
        }
        if (progress->step) {
            state_->planning.run.step = *progress->step;
        }
        if (progress->message) {
            state_->planning.message = *progress->message;
        }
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
    if (state_->planning.delivered || planned.empty()) {
        return;
    }
    state_->planning.delivered = true;
    state_->planning.run = progress_card::RunState{.step = "scene_editing_required", .progress = 95.0f};
    state_->planning.message = progress_card::with_warnings(message.value_or(std::string(planning::review_text)), warnings);
    state_->scenes = planned_scenes(planned);
}

std::vector<scenes::OutlineScene> Outline::planned_scenes(std::span<realtime::tessaline::PlannedScene const> planned)
{
    std::vector<scenes::OutlineScene> out;
    out.reserve(planned.size());
    for (auto const& scene : planned) {
        out.push_back(scenes::OutlineScene::planned(scene, state_->next_key++));
    }
    return out;
}

}  // namespace workspace::outline
