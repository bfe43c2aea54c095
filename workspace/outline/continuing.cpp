#include <memory>

#include "util/log.h"
#include "util/utf8.h"
#include "workspace/connection/on_main.h"
#include "workspace/outline/from_task.h"
#include "workspace/outline/outline.h"

// Continuing from a scene: the AI's new scenes placed right after it, the page's later scenes
// moved down, and all of it saved, the moved scenes first.
namespace workspace::outline {

namespace continuing {

inline constexpr std::string_view failed_text = "Failed to continue from here.";
inline constexpr std::string_view not_found = "Scene not found.";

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
    auto const index = scenes::index_of(scenes, anchor);
    if (!index) {
        return std::unexpected(std::string(continuing::not_found));
    }
    auto const& scene = scenes[*index];
    if (!scene.page_number) {
        return std::unexpected(std::string("Scene page number is missing."));
    }
    std::optional<realtime::tessaline::SceneBrief> next_scene;
    if (*index + 1 < scenes.size() && scenes[*index + 1].page_number == scene.page_number) {
        next_scene = rewriting::brief(scenes[*index + 1]);
    }
    if (!realtime) {
        return vorn::Task<Continued>::ready(
            std::unexpected(std::string(realtime::RealtimeError(realtime::RealtimeError::Kind::Unreachable).text())));
    }
    realtime::tessaline::SceneRequest request{
        .project_id = project_id,
        .page_context = realtime::tessaline::ContinueFromHere{*scene.page_number, rewriting::brief(scene), std::move(next_scene)},
        .scenes_per_page = count,
        .custom_instructions = std::string(util::utf8::trim_white_space(guidance))};
    auto run = std::make_shared<realtime::tessaline::SceneRun>(realtime->generate_scenes(std::move(request)));
    return cx.spawn([run, anchor](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) -> vorn::Task<Continued> {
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
                return outline.save_continued(anchor, std::move(result->scenes), cx);
            });
            if (!saving) {
                co_return std::unexpected(std::string(continuing::failed_text));
            }
            co_return co_await std::move(*saving);
        }
    });
}

vorn::Task<Continued> Outline::save_continued(scenes::SceneKey const& anchor, std::vector<realtime::tessaline::PlannedScene> planned,
                                              vorn::Context<Outline>& cx)
{
    auto const index = scenes::index_of(scenes, anchor);
    if (!index) {
        return vorn::Task<Continued>::ready(std::unexpected(std::string(continuing::not_found)));
    }
    auto const& at = scenes[*index];
    auto const page = at.page_number;
    std::vector<scenes::OutlineScene> const before = scenes;
    std::vector<scenes::OutlineScene> after = scenes;
    std::vector<scenes::OutlineScene> added;
    for (auto const& each : planned) {
        auto scene = scenes::OutlineScene::planned(each, next_key++);
        scene.page_id = at.page_id;
        scene.page_number = page;
        added.push_back(std::move(scene));
    }
    std::optional<scenes::SceneKey> first_new;
    if (!added.empty()) {
        first_new = added.front().key;
    }
    scenes::insert_after(after, *index, added);
    std::vector<api::scenes::SceneChange> shifted;
    for (auto& [id, order] : scenes::shifted_orders(after, page, before)) {
        shifted.push_back(api::scenes::SceneChange{std::move(id), api::scenes::SceneUpdate{.sort_order = order}});
    }
    std::vector<continuing::Created> created;
    std::vector<scenes::OutlineScene> placed;
    for (auto const& scene : after) {
        if (scene.key.local() && !scenes::find(before, scene.key)) {
            created.push_back({scene.key, api::scenes::NewScene{project_id, scene.page_id, scene.page_number, scene.sort_order, scene.title,
                                                                scene.summary}});
            placed.push_back(scene);
        }
    }
    return cx.spawn([shifted = std::move(shifted), created = std::move(created), placed = std::move(placed), connection = connection,
                     anchor, first_new](vorn::WeakEntity<Outline> self, vorn::AsyncApp cx) mutable -> vorn::Task<Continued> {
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
                    outline.selected = scenes::SceneKey(scenes::Saved{reply.id});
                }
                scene->key = scenes::Saved{reply.id};
                scene->updated_at = reply.updated_at;
            }
            // The writer may have changed the list while the scenes were saved: the new scenes go
            // into the list as it is now, after the anchor, else last on its page.
            std::vector<scenes::OutlineScene>& list = outline.scenes;
            auto const page = placed.empty() ? std::nullopt : placed.front().page_number;
            if (auto const at = scenes::index_of(list, anchor)) {
                scenes::insert_after(list, *at, std::move(placed));
            } else {
                auto last = list.end();
                for (auto it = list.begin(); it != list.end(); ++it) {
                    if (it->page_number == page) {
                        last = it + 1;
                    }
                }
                list.insert(last, std::make_move_iterator(placed.begin()), std::make_move_iterator(placed.end()));
                scenes::renumber_page(list, page);
            }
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
