// Continuing from a scene: the AI's new scenes placed right after it, the page's later scenes
// moved down, and all of it saved, the moved scenes first.

#include <memory>

#include "realtime/realtime.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/scene/scene.h"
#include "connection/on_main.h"
#include "workspace/outline/from_task.h"
#include "workspace/outline/insert_slot/continue_form.h"
#include "workspace/outline/links.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/rewriting.h"
#include "workspace/outline/scene_list.h"

namespace workspace::outline {

namespace continuing {

// Adds AI-written scenes to the outline, either after an anchor scene or on a page given without
// one. Both ways build a context and a Placement and then share run_continuation, which waits for
// the generated scenes and hands them to save_continued. There they get their places, are sent to
// the server, and go into the list only once all of them are saved. Problems found before the run
// come back at once as an error string, later ones as the result of the task. Local keys tie the
// steps together, since a scene has no server id until it is created.
inline constexpr std::string_view failed_text = "Failed to continue from here.";
inline constexpr std::string_view not_found = "Scene not found.";

// Keeps the local key beside what is sent, because the reply brings a new id and could not be
// matched to the local scene by that.
struct Created {
    scenes::SceneKey key;
    api::scenes::NewScene scene;
};

// The save of one continuation, in order: the moved scenes, then each new scene; the first
// failure ends it. The replies' scenes pair with their local keys.
vorn::Task<connection::RequestResult<std::vector<std::pair<scenes::SceneKey, api::scenes::Scene>>>> save(
    std::vector<api::scenes::SceneChange> shifted, std::vector<Created> created, connection::Connection connection, vorn::AsyncApp cx)
{
    using Saved = std::vector<std::pair<scenes::SceneKey, api::scenes::Scene>>;
    // With nothing to move, the request is left out. Otherwise it has to succeed before any scene
    // is created, so the later scenes have made room by the time the new ones arrive.
    if (!shifted.empty()) {
        auto moving = from_task(cx, connection, [shifted](api::Client const& client, std::string const& token) {
            return client.update_scenes(token, shifted);
        });
        // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto moved = co_await std::move(moving);
        if (!moved) {
            co_return std::unexpected(std::move(moved.error()));
        }
    }
    Saved saved;
    // The next scene is sent only after the reply to the one before, so the replies keep the order
    // of created.
    for (auto& each : created) {
        auto creating = from_task(cx, connection, [scene = each.scene](api::Client const& client, std::string const& token) {
            return client.create_scene(token, scene);
        });
        // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto made = co_await std::move(creating);
        // The error is returned without the scenes created so far, and nothing here takes those
        // back. The caller has to read the scenes again to see where the server stands.
        if (!made) {
            co_return std::unexpected(std::move(made.error()));
        }
        saved.emplace_back(each.key, std::move(*made));
    }
    co_return saved;
}

}  // namespace continuing

// The outer expected covers what can be told without a request: an unknown anchor, or a scene
// without a page number. The task inside carries what happens after that.
std::expected<vorn::Task<Continued>, std::string> Outline::continue_from(scenes::SceneKey const& anchor, std::string_view guidance,
                                                                         std::uint32_t count, vorn::Context<Outline>& cx)
{
    auto const* found = scenes_->find(anchor);
    if (found == nullptr) {
        return std::unexpected(std::string(continuing::not_found));
    }
    auto const& scene = *found;
    if (!scene.page_number) {
        return std::unexpected(std::string("Scene page number is missing."));
    }
    // The scene that follows on the same page goes into the request as context. For the last scene
    // of a page it stays nullopt.
    std::optional<realtime::tessaline::SceneBrief> next_scene;
    if (auto const* next = scenes_->next_on_page(anchor)) {
        next_scene = rewriting::brief(*next);
    }
    continuing::Placement const placement{anchor, *scene.page_number, scene.page_id};
    return run_continuation(realtime::tessaline::ContinueFromHere{*scene.page_number, rewriting::brief(scene), std::move(next_scene)},
                            placement, guidance, count, cx);
}

std::expected<vorn::Task<Continued>, std::string> Outline::plan_page(api::pages::PageId const& page_id, std::uint32_t page_number,
                                                                     std::string_view guidance, vorn::Context<Outline>& cx)
{
    auto const* after = scenes_->story_before(page_number);
    if (after == nullptr) {
        return std::unexpected(std::string(continuing::not_found));
    }
    // The scene from story_before serves only as context for the request. It does not become the
    // anchor, so the placement has none and takes its page from the caller.
    continuing::Placement const placement{std::nullopt, page_number, page_id};
    return run_continuation(realtime::tessaline::ContinueFromHere{page_number, rewriting::brief(*after), std::nullopt}, placement,
                            guidance, insert_slot::continue_form::fewest, cx);
}

std::expected<vorn::Task<Continued>, std::string> Outline::run_continuation(realtime::tessaline::ContinueFromHere context,
                                                                            continuing::Placement placement, std::string_view guidance,
                                                                            std::uint32_t count, vorn::Context<Outline>& cx)
{
    // Without a realtime connection the caller still gets a task, one already finished with the
    // Unreachable text, so it can treat this like a failure during the run.
    if (links_->realtime() == nullptr) {
        return vorn::Task<Continued>::ready(
            std::unexpected(std::string(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable).text())));
    }
    // The guidance is trimmed, so a text of nothing but white space is sent as empty instructions.
    realtime::tessaline::SceneRequest request{.project_id = links_->project_id(),
                                              .page_context = std::move(context),
                                              .scenes_per_page = count,
                                              .custom_instructions = std::string(util::utf8::trim_white_space(guidance))};
    auto run = std::make_shared<realtime::tessaline::SceneRun>(links_->realtime()->generate_scenes(std::move(request)));
    return cx.spawn([run, placement](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<Continued> {
        // Reads events until one settles the run. An item has two layers: it is empty when the
        // stream ends without a result, and holds an error when the connection reports one. Events
        // other than a SceneResult are passed over.
        for (;;) {
            auto next = run->next();
            auto item = co_await std::move(next);
            if (!item) {
                co_return std::unexpected(std::string(continuing::failed_text));
            }
            if (!*item) {
                co_return std::unexpected(rewriting::realtime_message(item->error()));
            }
            auto* result = std::get_if<realtime::tessaline::SceneResult>(&**item);
            if (result == nullptr) {
                continue;
            }
            if (!result->succeeded) {
                co_return std::unexpected(result->message.value_or(std::string(continuing::failed_text)));
            }
            // Success without scenes counts as a failure, so save_continued is not started with an
            // empty plan.
            if (result->scenes.empty()) {
                co_return std::unexpected(std::string("No scenes were generated."));
            }
            auto saving = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                return outline.save_continued(placement, std::move(result->scenes), cx);
            });
            if (!saving) {
                co_return std::unexpected(std::string(continuing::failed_text));
            }
            // The save is awaited inside this task, so the caller hears of success only when the
            // scenes are in the list.
            co_return co_await std::move(*saving);
        }
    });
}

// The list is consulted twice: here for the orders to send, and again by place when the save is
// done. In between, the new scenes wait in the task under their local keys.
vorn::Task<Continued> Outline::save_continued(continuing::Placement const& placement, std::vector<realtime::tessaline::PlannedScene> planned,
                                              vorn::Context<Outline>& cx)
{
    auto added = scenes_->numbered(planned);
    for (auto& scene : added) {
        scene.page_id = placement.page_id;
        scene.page_number = placement.page_number;
    }
    // Noted before added is moved away, so that the task can select this scene later.
    std::optional<scenes::SceneKey> first_new;
    if (!added.empty()) {
        first_new = added.front().key;
    }
    auto placing = scenes_->placing(placement, std::move(added));
    if (!placing) {
        return vorn::Task<Continued>::ready(std::unexpected(std::string(continuing::not_found)));
    }
    std::vector<api::scenes::SceneChange> shifted;
    // Only sort_order is set for a moved scene; the rest of its update is left at the defaults.
    for (auto& [id, order] : placing->shifted) {
        shifted.push_back(api::scenes::SceneChange{std::move(id), api::scenes::SceneUpdate{.sort_order = order}});
    }
    std::vector<continuing::Created> created;
    // Copied, not moved: the same scenes go into the task below as placed, and their keys must
    // still match the ones in created.
    for (auto const& scene : placing->added) {
        created.push_back({scene.key, api::scenes::NewScene{links_->project_id(), scene.page_id, scene.page_number, scene.sort_order, scene.title,
                                                            scene.summary}});
    }
    // placement is captured by value, since the parameter is a reference that may be gone when the
    // task resumes. The lambda is mutable because its body moves the captured lists out.
    return cx.spawn([shifted = std::move(shifted), created = std::move(created), placed = std::move(placing->added), connection = links_->connection(),
                     placement, first_new](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<Continued> {
        auto saving = continuing::save(std::move(shifted), std::move(created), std::move(connection), cx);
        auto outcome = co_await std::move(saving);
        auto applied = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) -> Continued {
            // Some moves or creations may have gone through before the failure, so the scenes are
            // read again and the local copies are dropped.
            if (!outcome) {
                outline.failed("continued scenes", outcome.error(), cx);
                outline.read_scenes(cx);
                return std::unexpected(outcome.error().message());
            }
            for (auto& [key, reply] : *outcome) {
                auto* scene = scenes::find(placed, key);
                if (scene == nullptr) {
                    continue;
                }
                // The selection uses the saved id, because the local key is replaced just below.
                // If A, B and C were added in that order, only the reply paired with A selects.
                if (first_new && key == *first_new) {
                    outline.scenes_->select(scenes::Saved{reply.id});
                }
                scene->key = scenes::Saved{reply.id};
                scene->updated_at = reply.updated_at;
            }
            // The writer may have changed the list while the scenes were saved: the new scenes go
            // into the list as it is now.
            outline.scenes_->place(placement, std::move(placed));
            cx.notify();
            return {};
        });
        // No value means that the outline went away during the save. The requests have run by
        // then, but there is no list left to update.
        if (!applied) {
            co_return std::unexpected(std::string(continuing::failed_text));
        }
        co_return std::move(*applied);
    });
}

}  // namespace workspace::outline
