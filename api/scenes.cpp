#include "api/scenes.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/projects.h"
#include "util/try.h"

namespace api::json {

template <>
struct Schema<scenes::Scene> {
    using R = scenes::Scene;
    static constexpr std::string_view name = "Scene";
    static constexpr auto fields = std::tuple{required("id", &R::id),
                                              required("project_id", &R::project_id),
                                              optional("page_id", &R::page_id),
                                              optional("page_number", &R::page_number),
                                              required("sort_order", &R::sort_order),
                                              optional("title", &R::title),
                                              optional("summary", &R::summary),
                                              required("updated_at", &R::updated_at)};
};

template <>
struct Schema<scenes::SceneList> {
    static constexpr std::string_view name = "SceneList";
    static constexpr auto fields = std::tuple{required("scenes", &scenes::SceneList::scenes)};
};

template <>
struct Schema<scenes::SceneReply> {
    static constexpr std::string_view name = "SceneReply";
    static constexpr auto fields = std::tuple{required("scene", &scenes::SceneReply::scene)};
};

template <>
struct Schema<scenes::UpdatedScenes> {
    static constexpr std::string_view name = "UpdatedScenes";
    static constexpr auto fields = std::tuple{required("updated", &scenes::UpdatedScenes::updated)};
};

}  // namespace api::json

namespace api {

template ApiResult<scenes::SceneList> decode<scenes::SceneList>(std::uint16_t, std::string_view);
template ApiResult<scenes::SceneReply> decode<scenes::SceneReply>(std::uint16_t, std::string_view);
template ApiResult<scenes::UpdatedScenes> decode<scenes::UpdatedScenes>(std::uint16_t, std::string_view);

namespace scenes {

void write(json::Writer& writer, SceneUpdate const& update)
{
    writer.begin_object();
    if (update.title) {
        writer.key("title").string(*update.title);
    }
    if (update.summary) {
        writer.key("summary").string(*update.summary);
    }
    if (update.sort_order) {
        writer.key("sort_order").number(*update.sort_order);
    }
    writer.end_object();
}

void write(json::Writer& writer, NewScene const& scene)
{
    writer.begin_object();
    writer.key("project_id").string(scene.project_id);
    writer.key("page_id").optional_string(scene.page_id);
    writer.key("page_number").optional_number(scene.page_number);
    writer.key("sort_order").number(scene.sort_order);
    writer.key("title").optional_string(scene.title);
    writer.key("summary").optional_string(scene.summary);
    writer.end_object();
}

json::Body batch_body(std::span<SceneChange const> changes)
{
    json::Writer writer;
    writer.begin_object().key("items").begin_array();
    for (auto const& change : changes) {
        writer.begin_object();
        writer.key("id").string(change.id);
        writer.key("updates");
        write(writer, change.updates);
        writer.end_object();
    }
    writer.end_array().end_object();
    return std::move(writer).finish();
}

}  // namespace scenes

namespace {

using scenes::Scene;
using scenes::SceneId;

[[nodiscard]] ApiResult<Scene> the_scene(ApiResult<scenes::SceneReply> reply)
{
    ORLITH_TRY(reply);
    return std::move(reply->scene);
}

}  // namespace

ApiCall<std::vector<Scene>> Client::scenes(std::string_view token, api::projects::ProjectId const& project) const
{
    Request request = addressed(*this, Method::Get, {"scenes"});
    request.query("project_id", project);
    return send<api::scenes::SceneList>(std::move(request), token)
        .map([](ApiResult<api::scenes::SceneList> reply) -> ApiResult<std::vector<Scene>> {
            ORLITH_TRY(reply);
            return std::move(reply->scenes);
        });
}

ApiCall<Scene> Client::create_scene(std::string_view token, api::scenes::NewScene const& scene) const
{
    Request request = addressed(*this, Method::Post, {"scenes"});
    with_body(request, json::to_json(scene));
    return send<api::scenes::SceneReply>(std::move(request), token).map(&the_scene);
}

ApiCall<Scene> Client::update_scene(std::string_view token, SceneId const& scene,
                                    api::scenes::SceneUpdate const& update) const
{
    Request request = addressed(*this, Method::Patch, {"scenes", scene});
    with_body(request, json::to_json(update));
    return send<api::scenes::SceneReply>(std::move(request), token).map(&the_scene);
}

ApiCall<std::vector<Scene>> Client::update_scenes(std::string_view token,
                                                  std::span<api::scenes::SceneChange const> changes) const
{
    Request request = addressed(*this, Method::Patch, {"scenes", "batch", "update"});
    with_body(request, api::scenes::batch_body(changes));
    return send<api::scenes::UpdatedScenes>(std::move(request), token)
        .map([](ApiResult<api::scenes::UpdatedScenes> reply) -> ApiResult<std::vector<Scene>> {
            ORLITH_TRY(reply);
            return std::move(reply->updated);
        });
}

ApiCall<void> Client::delete_scene(std::string_view token, SceneId const& scene) const
{
    Request request = addressed(*this, Method::Delete, {"scenes", scene});
    return send_expecting_nothing<api::projects::Done>(std::move(request.bearer(token)));
}

}  // namespace api
