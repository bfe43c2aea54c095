// The scene requests and their bodies.

#include "api/scenes.h"

#include <tuple>

#include "api/addressed.h"
#include "api/decode_impl.h"
#include "api/json/record.h"
#include "api/projects.h"
#include "util/try.h"

namespace util::json {

// Maps the scene types to their JSON keys and builds the five scene calls on top of those
// mappings. A call addresses a request, adds a query or a body, and hands it with the token to a
// send function that decodes the reply. Replies arrive inside a wrapper object, so a mapping step
// takes the scene or the list out and passes a failure on unchanged. In the bodies, the choice
// between required and optional decides whether an unset member is written as null or left out.
// The schemas have to come before the decode instantiations and the write functions that use them.
template <>
struct Schema<api::scenes::Scene> {
    using R = api::scenes::Scene;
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
struct Schema<api::scenes::SceneList> {
    static constexpr std::string_view name = "SceneList";
    static constexpr auto fields = std::tuple{required("scenes", &api::scenes::SceneList::scenes)};
};

template <>
struct Schema<api::scenes::SceneReply> {
    static constexpr std::string_view name = "SceneReply";
    static constexpr auto fields = std::tuple{required("scene", &api::scenes::SceneReply::scene)};
};

template <>
struct Schema<api::scenes::UpdatedScenes> {
    static constexpr std::string_view name = "UpdatedScenes";
    static constexpr auto fields = std::tuple{required("updated", &api::scenes::UpdatedScenes::updated)};
};

// The bodies the client sends: a change only with what it sets, a new scene with every key.
template <>
struct Schema<api::scenes::SceneUpdate> {
    using R = api::scenes::SceneUpdate;
    static constexpr std::string_view name = "SceneUpdate";
    // All three are optional, so an unset member leaves no key behind: an update holding only
    // sort_order 3 is written as {"sort_order":3}. Making one required would send null for every
    // change that does not touch it.
    static constexpr auto fields =
        std::tuple{optional("title", &R::title), optional("summary", &R::summary), optional("sort_order", &R::sort_order)};
};

template <>
struct Schema<api::scenes::NewScene> {
    using R = api::scenes::NewScene;
    static constexpr std::string_view name = "NewScene";
    // These are required although three of them besides page_id's page number may be unset:
    // required writes an empty std::optional as null, where optional would drop the key. A scene
    // without a page therefore carries "page_id":null and "page_number":null.
    static constexpr auto fields =
        std::tuple{required("project_id", &R::project_id), required("page_id", &R::page_id),
                   required("page_number", &R::page_number), required("sort_order", &R::sort_order),
                   required("title", &R::title), required("summary", &R::summary)};
};

template <>
struct Schema<api::scenes::SceneChange> {
    static constexpr std::string_view name = "SceneChange";
    // The nested updates go through the SceneUpdate schema, so each entry of a batch also leaves
    // out what it does not set.
    static constexpr auto fields =
        std::tuple{required("id", &api::scenes::SceneChange::id), required("updates", &api::scenes::SceneChange::updates)};
};

namespace scenes_wire {

// Exists to put the list under the "items" key, since the body is an object and not a bare array.
struct Batch {
    std::vector<api::scenes::SceneChange> items;
};

}  // namespace scenes_wire

template <>
struct Schema<scenes_wire::Batch> {
    static constexpr std::string_view name = "Batch";
    static constexpr auto fields = std::tuple{required("items", &scenes_wire::Batch::items)};
};

}  // namespace util::json

namespace api {

// The explicit instantiations emit decode for the reply types here, where their schemas are
// visible. A new reply type needs its schema above and a line here.
template ApiResult<scenes::SceneList> decode<scenes::SceneList>(std::uint16_t, std::string_view);
template ApiResult<scenes::SceneReply> decode<scenes::SceneReply>(std::uint16_t, std::string_view);
template ApiResult<scenes::UpdatedScenes> decode<scenes::UpdatedScenes>(std::uint16_t, std::string_view);

namespace scenes {

void write(json::Writer& writer, SceneUpdate const& update) { json::write_record(writer, update); }

void write(json::Writer& writer, NewScene const& scene) { json::write_record(writer, scene); }

json::Body batch_body(std::span<SceneChange const> changes)
{
    // The inner braces build the vector from the iterator pair, copying the changes in their
    // order. An empty span gives a batch with no items, which is still a body and not an error.
    return json::write_json(json::scenes_wire::Batch{{changes.begin(), changes.end()}});
}

}  // namespace scenes

namespace {

using scenes::Scene;
using scenes::SceneId;

// Shared by the calls whose reply is a single scene under "scene". It takes the reply by value so
// that the scene can be moved out of it.
[[nodiscard]] ApiResult<Scene> the_scene(ApiResult<scenes::SceneReply> reply)
{
    // Leaves with the error before reply->scene is reached; a failed result has no value to look
    // into.
    ORLITH_TRY(reply);
    return std::move(reply->scene);
}

}  // namespace

ApiCall<std::vector<Scene>> Client::scenes(std::string_view token, api::projects::ProjectId const& project) const
{
    Request request = addressed(*this, Method::Get, {"scenes"});
    // The project narrows the list through the query string and not through the path. It has to be
    // added before the request is moved into send.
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
    // The path names the scene, so the body holds only the changes. A batch has no such place for
    // an id, which is why each SceneChange carries its own.
    Request request = addressed(*this, Method::Patch, {"scenes", scene});
    with_body(request, json::to_json(update));
    return send<api::scenes::SceneReply>(std::move(request), token).map(&the_scene);
}

ApiCall<std::vector<Scene>> Client::update_scenes(std::string_view token,
                                                  std::span<api::scenes::SceneChange const> changes) const
{
    Request request = addressed(*this, Method::Patch, {"scenes", "batch", "update"});
    with_body(request, api::scenes::batch_body(changes));
    // The batch reply lists its scenes under "updated" where the plain listing uses "scenes",
    // hence a reply type and an unwrapping step of its own.
    return send<api::scenes::UpdatedScenes>(std::move(request), token)
        .map([](ApiResult<api::scenes::UpdatedScenes> reply) -> ApiResult<std::vector<Scene>> {
            ORLITH_TRY(reply);
            return std::move(reply->updated);
        });
}

ApiCall<void> Client::delete_scene(std::string_view token, SceneId const& scene) const
{
    Request request = addressed(*this, Method::Delete, {"scenes", scene});
    // This send function is given no token, so the bearer token is put on the request first. The
    // call yields no value, only success or an error.
    return send_expecting_nothing<api::projects::Done>(std::move(request.bearer(token)));
}

}  // namespace api
