// Rewriting one scene with the AI.

#include "workspace/outline/rewriting.h"

#include <memory>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/scene/scene.h"
#include "connection/on_main.h"
#include "realtime/realtime.h"
#include "workspace/outline/from_task.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/scene_list.h"

namespace workspace::outline {

namespace rewriting {

// Sends one scene with the others on its page to the realtime service, saves the scene that comes
// back, and puts it in the list. `rewrite_scene` checks the scene, gathers the context and spawns
// a task; there `run_rewrite` waits for the result and saves it, and `finish_rewrite` takes the
// outcome back to the outline. An outcome is either the saved scene or a text saying what failed.
// `Rewrite` keeps one running task and one failure, so only one scene is rewritten at a time.
void Rewrite::start(scenes::SceneKey key, vorn::Task<void> task)
{
    // Starting a rewrite drops the last failure, whichever scene it belonged to.
    failure_.reset();
    running_ = Running{std::move(key), std::move(task)};
}

// The view points into the kept failure, so it must not be held past the next `start` or `failed`.
std::optional<std::string_view> Rewrite::failure_of(scenes::SceneKey const& key) const
{
    if (failure_ && failure_->key == key) {
        return failure_->text.view();
    }
    return std::nullopt;
}

// A scene that is not saved yet is sent with an empty id, so it still counts as part of its page.
realtime::tessaline::SceneBrief brief(scenes::OutlineScene const& scene)
{
    auto const* saved = scene.key.saved();
    return realtime::tessaline::SceneBrief{saved != nullptr ? saved->id : std::string(), scene.display_number(), scene.title,
                                           scene.summary};
}

std::string realtime_message(realtime::RealtimeError const& error)
{
    if (auto const* service = error.service_error()) {
        return service->message;
    }
    return std::string(error.text());
}

// Only the first scene of the result is used. The order of the checks matters: a failed result is
// turned away before its scenes are looked at, and an empty list before `front()`, which is
// undefined on one.
std::expected<Rewritten, std::string> rewritten(realtime::tessaline::SceneResult const& result, scenes::OutlineScene const& before)
{
    if (!result.succeeded) {
        return std::unexpected(result.message.value_or(std::string(failed_text)));
    }
    if (result.scenes.empty()) {
        return std::unexpected(std::string("The rewrite did not return a scene."));
    }
    auto const& planned = result.scenes.front();
    // The summary is chosen before trimming: a summary of blanks gives an empty description.
    std::string_view description = planned.summary;
    if (description.empty() && planned.description) {
        description = *planned.description;
    }
    Rewritten made{std::string(util::utf8::trim_white_space(planned.title)), std::string(util::utf8::trim_white_space(description))};
    // Only a scene with neither text is refused; a single missing one is taken from the scene as
    // it was. A title " Storm " with a blank summary gives "Storm" and the old summary.
    if (made.title.empty() && made.summary.empty()) {
        return std::unexpected(std::string("The rewrite returned an empty scene."));
    }
    if (made.title.empty()) {
        made.title = before.title;
    }
    if (made.summary.empty()) {
        made.summary = before.summary;
    }
    return made;
}

// The rewrite's road from the run to the save; any failure text ends it.
vorn::Task<Outcome> run_rewrite(std::shared_ptr<realtime::tessaline::SceneRun> run, scenes::OutlineScene before,
                                connection::Connection connection, vorn::AsyncApp cx)
{
    // Each item has three layers: no item means the run ended without a result, an error ends the
    // rewrite with its message, and any item other than a scene result is passed over. The first
    // scene result ends the loop, whether it succeeds or not.
    for (;;) {
        auto next = run->next();
        auto item = co_await std::move(next);
        if (!item) {
            co_return std::string(failed_text);
        }
        if (!*item) {
            co_return realtime_message(item->error());
        }
        auto const* result = std::get_if<realtime::tessaline::SceneResult>(&**item);
        if (result == nullptr) {
            continue;
        }
        auto made = rewritten(*result, before);
        if (!made) {
            co_return std::move(made.error());
        }
        api::scenes::SceneUpdate update{.title = std::move(made->title), .summary = std::move(made->summary)};
        // Needs a saved key, as the id is read without a check; `rewrite_scene` turns local scenes
        // away before a run starts.
        auto saving = from_task(cx, connection, [id = before.key.saved()->id, update](api::Client const& client, std::string const& token) {
            return client.update_scene(token, id, update);
        });
        // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto saved = co_await std::move(saving);
        // When the save fails, the new text is dropped and only the message goes back.
        if (!saved) {
            co_return saved.error().message();
        }
        co_return std::move(*saved);
    }
}

}  // namespace rewriting

void Outline::rewrite_scene(scenes::SceneKey const& key, vorn::Context<Outline>& cx)
{
    // A second request during a rewrite is ignored without a message.
    if (rewrite_->running()) {
        return;
    }
    auto const* scene = scenes_->find(key);
    if (scene == nullptr) {
        return;
    }
    // Saving needs an id and the request needs a page number. Without them the failure is recorded
    // at once and no task is started.
    if (key.local() || !scene->page_number) {
        rewrite_->failed(key, util::SharedString::from_static(rewriting::missing_context));
        cx.notify();
        return;
    }
    realtime::tessaline::RewriteScene context{*scene->page_number, scene->position, rewriting::brief(*scene), {}};
    // The scene itself is among the page's scenes, as nothing leaves it out.
    for (auto const& other : scenes_->in_order()) {
        if (other.page_number && other.page_number == scene->page_number) {
            context.page_scenes.push_back(rewriting::brief(other));
        }
    }
    // Stays empty when there is no realtime channel. The task is spawned all the same and keeps
    // its first outcome, so this failure takes the same way back as the others.
    std::optional<std::shared_ptr<realtime::tessaline::SceneRun>> run;
    if (auto const* channel = links_->realtime()) {
        run = std::make_shared<realtime::tessaline::SceneRun>(channel->generate_scenes(realtime::tessaline::SceneRequest{
            .project_id = links_->project_id(), .page_context = std::move(context), .scenes_per_page = 1}));
    }
    // The scene and key are copied into the task because `scene` points into the list, which can
    // change while the task waits.
    auto task = cx.spawn([run = std::move(run), before = *scene, connection = links_->connection(), key](
                             vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<void> {
        rewriting::Outcome outcome = std::string(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable).text());
        if (run) {
            auto rewriting = rewriting::run_rewrite(std::move(*run), std::move(before), std::move(connection), cx);
            outcome = co_await std::move(rewriting);
        }
        // `update` answers nothing when the outline is gone. A scene saved by then stays saved; it
        // is just not put in the list.
        bool const alive = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                                   outline.finish_rewrite(key, std::move(outcome), cx);
                               }).has_value();
        if (!alive) {
            util::log::debug(rewriting::log_target, "the outline closed as a scene was rewritten");
        }
    });
    rewrite_->start(key, std::move(task));
    cx.notify();
}

void Outline::finish_rewrite(scenes::SceneKey const& key, rewriting::Outcome outcome, vorn::Context<Outline>& cx)
{
    // Comes first on both ways out: while the rewrite counts as running, `rewrite_scene` turns
    // every new request away.
    rewrite_->finished();
    if (auto const* text = std::get_if<std::string>(&outcome)) {
        util::log::info(rewriting::log_target, "a scene could not be rewritten: {}", *text);
        rewrite_->failed(key, util::SharedString(*text));
    } else {
        scenes_->stored(key, std::get<api::scenes::Scene>(outcome));
    }
    cx.notify();
}

}  // namespace workspace::outline
