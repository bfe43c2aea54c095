// Continuing from a scene: the AI's new scenes placed right after it, the page's later scenes
// moved down, and all of it saved, the moved scenes first.

#include <memory>

#include "util/log.h"
#include "util/utf8.h"
#include "vorn/scene/scene.h"
#include "workspace/connection/on_main.h"
#include "workspace/outline/from_task.h"
#include "workspace/outline/outline.h"
#include "workspace/outline/state.h"

namespace workspace::outline {

namespace continuing {

inline constexpr std::string_view failed_text = "Failed to continue from here.";
inline constexpr std::string_view not_found = "Scene not found.";

struct Created {
    scenes::SceneKey key;
    api::scenes::NewScene scene;
};

bool place(std::vector<scenes::OutlineScene>& list, Placement const& placement, std::vector<scenes::OutlineScene> added)
{
    if (placement.anchor) {
        auto const at = scenes::index_of(list, *placement.anchor);
        return at && scenes::insert_after(list, *at, std::move(added));
    }
    // Last on the page; on a page without scenes, after the scenes of the pages before it.
    auto end = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->page_number && *it->page_number <= placement.page_number) {
            end = it + 1;
        }
    }
    list.insert(end, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    scenes::renumber_page(list, placement.page_number);
    return true;
}

// The save of one continuation, in order: the moved scenes, then each new scene; the first
// failure ends it. The replies' scenes pair with their local keys.
vorn::Task<connection::RequestResult<std::vector<std::pair<scenes::SceneKey, api::scenes::Scene>>>> save(
    std::vector<api::scenes::SceneChange> shifted, std::vector<Created> created, connection::Connection connection, vorn::AsyncApp cx)
{
    using Saved = std::vector<std::pair<scenes::SceneKey, api::scenes::Scene>>;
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
    for (auto& each : created) {
        auto creating = from_task(cx, connection, [scene = each.scene](api::Client const& client, std::string const& token) {
            return client.create_scene(token, scene);
        });
        // Named before the co_await: g++ 12 destroys temporaries of a co_await expression twice.
        auto made = co_await std::move(creating);
        if (!made) {
            co_return std::unexpected(std::move(made.error()));
        }
        saved.emplace_back(each.key, std::move(*made));
    }
    co_return saved;
}

}  // namespace continuing

std::expected<vorn::Task<Continued>, std::string> Outline::continue_from(scenes::SceneKey const& anchor, std::string_view guidance,
                                                                         std::uint32_t count, vorn::Context<Outline>& cx)
{
    auto const index = scenes::index_of(state_->scenes, anchor);
    if (!index) {
        return std::unexpected(std::string(continuing::not_found));
    }
    auto const& scene = state_->scenes[*index];
    if (!scene.page_number) {
        return std::unexpected(std::string("Scene page number is missing."));
    }
    std::optional<realtime::tessaline::SceneBrief> next_scene;
    if (*index + 1 < state_->scenes.size() && state_->scenes[*index + 1].page_number == scene.page_number) {
        next_scene = rewriting::brief(state_->scenes[*index + 1]);
    }
    continuing::Placement const placement{anchor, *scene.page_number, scene.page_id};
    return run_continuation(realtime::tessaline::ContinueFromHere{*scene.page_number, rewriting::brief(scene), std::move(next_scene)},
                            placement, guidance, count, cx);
}

std::expected<vorn::Task<Continued>, std::string> Outline::plan_page(api::pages::PageId const& page_id, std::uint32_t page_number,
                                                                     std::string_view guidance, vorn::Context<Outline>& cx)
{
    if (state_->scenes.empty()) {
        return std::unexpected(std::string(continuing::not_found));
    }
    // The story goes on from the last scene of the nearest earlier page, or from the last scene of
    // all when no earlier page has one.
    scenes::OutlineScene const* after = nullptr;
    for (auto const& scene : state_->scenes) {
        if (scene.page_number && *scene.page_number < page_number && (after == nullptr || *scene.page_number >= *after->page_number)) {
            after = &scene;
        }
    }
    if (after == nullptr) {
        after = &state_->scenes.back();
    }
    continuing::Placement const placement{std::nullopt, page_number, page_id};
    return run_continuation(realtime::tessaline::ContinueFromHere{page_number, rewriting::brief(*after), std::nullopt}, placement,
                            guidance, insert_slot::continue_form::fewest, cx);
}

std::expected<vorn::Task<Continued>, std::string> Outline::run_continuation(realtime::tessaline::ContinueFromHere context,
                                                                            continuing::Placement placement, std::string_view guidance,
                                                                            std::uint32_t count, vorn::Context<Outline>& cx)
{
    if (!state_->realtime) {
        return vorn::Task<Continued>::ready(
            std::unexpected(std::string(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable).text())));
    }
    realtime::tessaline::SceneRequest request{.project_id = state_->project_id,
                                              .page_context = std::move(context),
                                              .scenes_per_page = count,
                                              .custom_instructions = std::string(util::utf8::trim_white_space(guidance))};
    auto run = std::make_shared<realtime::tessaline::SceneRun>(state_->realtime->generate_scenes(std::move(request)));
    return cx.spawn([run, placement](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<Continued> {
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
            if (result->scenes.empty()) {
                co_return std::unexpected(std::string("No scenes were generated."));
            }
            auto saving = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) {
                return outline.save_continued(placement, std::move(result->scenes), cx);
            });
            if (!saving) {
                co_return std::unexpected(std::string(continuing::failed_text));
            }
            co_return co_await std::move(*saving);
        }
    });
}

vorn::Task<Continued> Outline::save_continued(continuing::Placement const& placement, std::vector<realtime::tessaline::PlannedScene> planned,
                                              vorn::Context<Outline>& cx)
{
    std::vector<scenes::OutlineScene> const before = state_->scenes;
    std::vector<scenes::OutlineScene> after = state_->scenes;
    std::vector<scenes::OutlineScene> added;
    for (auto const& each : planned) {
        auto scene = scenes::OutlineScene::planned(each, state_->next_key++);
        scene.page_id = placement.page_id;
        scene.page_number = placement.page_number;
        added.push_back(std::move(scene));
    }
    std::optional<scenes::SceneKey> first_new;
    if (!added.empty()) {
        first_new = added.front().key;
    }
    if (!continuing::place(after, placement, std::move(added))) {
        return vorn::Task<Continued>::ready(std::unexpected(std::string(continuing::not_found)));
    }
    std::vector<api::scenes::SceneChange> shifted;
    for (auto& [id, order] : scenes::shifted_orders(after, placement.page_number, before)) {
        shifted.push_back(api::scenes::SceneChange{std::move(id), api::scenes::SceneUpdate{.sort_order = order}});
    }
    std::vector<continuing::Created> created;
    std::vector<scenes::OutlineScene> placed;
    for (auto const& scene : after) {
        if (scene.key.local() && !scenes::find(before, scene.key)) {
            created.push_back({scene.key, api::scenes::NewScene{state_->project_id, scene.page_id, scene.page_number, scene.sort_order, scene.title,
                                                                scene.summary}});
            placed.push_back(scene);
        }
    }
    return cx.spawn([shifted = std::move(shifted), created = std::move(created), placed = std::move(placed), connection = state_->connection,
                     placement, first_new](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<Continued> {
        auto saving = continuing::save(std::move(shifted), std::move(created), std::move(connection), cx);
        auto outcome = co_await std::move(saving);
        auto applied = self.update(cx, [&](Outline& outline, vorn::Context<Outline>& cx) -> Continued {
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
                if (first_new && key == *first_new) {
                    outline.state_->selected = scenes::SceneKey(scenes::Saved{reply.id});
                }
                scene->key = scenes::Saved{reply.id};
                scene->updated_at = reply.updated_at;
            }
            // The writer may have changed the list while the scenes were saved: the new scenes go
            // into the list as it is now.
            continuing::Placement now = placement;
            if (now.anchor && !scenes::index_of(outline.state_->scenes, *now.anchor)) {
                now.anchor.reset();
            }
            continuing::place(outline.state_->scenes, now, std::move(placed));
            cx.notify();
            return {};
        });
        if (!applied) {
            co_return std::unexpected(std::string(continuing::failed_text));
        }
        co_return std::move(*applied);
    });
}

}  // namespace workspace::outline
