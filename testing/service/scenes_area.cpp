// The stand-in's scenes area.

#include "testing/service/scenes_area.h"

#include <algorithm>

#include <fmt/format.h>

namespace standin {

namespace {

// Accepts whole numbers from 0 to 4294967295. The signed branch lets in a non-negative value that
// is stored as a signed integer. So 0 and 4294967295 pass, while -1, 4294967296 and 2.0 do not.
bool is_u32(Json const& value)
{
    return (value.is_number_unsigned() || (value.is_number_integer() && value >= 0)) && value <= 4294967295u;
}

// Returns a pointer to the stored scene, so a write through it changes the library. Use it before
// any scene is added or removed, which can leave it dangling.
Json* scene_in(Library& library, std::string_view id)
{
    auto found = std::ranges::find_if(library.scenes, [&](Json const& scene) { return scene["id"] == id; });
    return found == library.scenes.end() ? nullptr : &*found;
}

// Applies a change; none of it when any field has the wrong type.
bool apply(Library& library, Json& scene, Json const& updates)
{
    // Without this check an array or a number would hold none of the keys below and pass as an
    // empty change.
    if (!updates.is_object()) {
        return false;
    }
    // A null fails here although creation accepts one, so a change cannot set a title or summary
    // back to null.
    for (char const* text : {"title", "summary"}) {
        if (updates.contains(text) && !updates[text].is_string()) {
            return false;
        }
    }
    if (updates.contains("sort_order") && !is_u32(updates["sort_order"])) {
        return false;
    }
    // Other keys are ignored, which keeps "id" and "project_id" fixed. An empty object succeeds
    // and only renews "updated_at".
    for (char const* name : {"title", "summary", "sort_order"}) {
        if (updates.contains(name)) {
            scene[name] = updates[name];
        }
    }
    scene["updated_at"] = library.now();
    return true;
}

}  // namespace

void ScenesArea::install(Service& service)
{
    Library& library = *library_;

    service.route("GET", api_path("scenes"), signed_in(service, [&library](Exchange const& exchange) {
        auto const project = exchange.query_value("project_id");
        if (!project || !library.project(*project)) {
            return not_found("There is no such project.");
        }
        std::vector<Json> found;
        for (auto const& scene : library.scenes) {
            if (scene["project_id"] == *project) {
                found.push_back(scene);
            }
        }
        // Scenes with an equal "sort_order" keep their stored order. The conversion needs a number
        // in every scene, which is_u32 ensures on creation and on change.
        std::ranges::stable_sort(found, {}, [](Json const& scene) { return scene["sort_order"].get<std::uint32_t>(); });
        return ok(Json{{"scenes", found}});
    }));

    service.route("POST", api_path("scenes"), signed_in(service, [&library](Exchange const& exchange) {
        auto body = json_body(exchange);
        auto project = body ? text_member(*body, "project_id") : std::nullopt;
        if (!project) {
            return bad_request("A project id is needed.");
        }
        // Every key is sent, the absent ones as null.
        for (char const* name : {"page_id", "page_number", "sort_order", "title", "summary"}) {
            if (!body->contains(name)) {
                return bad_request(fmt::format("The key {} is missing.", name));
            }
        }
        // Reading a missing key through a const Json is undefined, so the loop above must first
        // find all five.
        Json const& b = *body;
        if (!is_u32(b["sort_order"]) || !(b["page_number"].is_null() || is_u32(b["page_number"])) ||
            !(b["page_id"].is_null() || b["page_id"].is_string()) || !(b["title"].is_null() || b["title"].is_string()) ||
            !(b["summary"].is_null() || b["summary"].is_string())) {
            return bad_request("A scene field has the wrong type.");
        }
        if (!library.project(*project)) {
            return not_found("There is no such project.");
        }
        Json scene{{"id", library.new_id("scene")}, {"project_id", *project}, {"page_id", b["page_id"]},
                   {"page_number", b["page_number"]}, {"sort_order", b["sort_order"]}, {"title", b["title"]},
                   {"summary", b["summary"]}, {"updated_at", library.now()}};
        // The library takes its copy before the reply moves the scene away.
        library.scenes.push_back(scene);
        return ok(Json{{"scene", std::move(scene)}}, 201);
    }));

    service.route("PATCH", api_path("scenes/batch/update"), signed_in(service, [&library](Exchange const& exchange) {
        auto body = json_body(exchange);
        if (!body || !body->contains("items") || !(*body)["items"].is_array()) {
            return bad_request("A list of items is needed.");
        }
        // All or nothing: a scene that does not exist fails the whole batch.
        std::vector<std::pair<Json*, Json>> changes;
        for (auto const& item : (*body)["items"]) {
            Json* scene = item.is_object() && item.contains("id") && item["id"].is_string()
                              ? scene_in(library, item["id"].get<std::string>())
                              : nullptr;
            // An item without "updates" gets the same 404 as an unknown id.
            if (!scene || !item.contains("updates")) {
                return not_found("A scene of the batch does not exist.");
            }
            changes.emplace_back(scene, item["updates"]);
        }
        Json updated = Json::array();
        for (auto& [scene, updates] : changes) {
            // Trial pass on copies: if the second of two items has a "sort_order" of -1, the batch
            // ends in 400 and the first scene is still unchanged.
            Json changed = *scene;
            if (!apply(library, changed, updates)) {
                return bad_request("A change has the wrong type.");
            }
        }
        // Nothing fails here, since apply judges only the updates and they have all passed. A
        // scene listed twice takes both changes in order, and each reply entry shows it as it
        // stood after its own change.
        for (auto& [scene, updates] : changes) {
            apply(library, *scene, updates);
            updated.push_back(*scene);
        }
        return ok(Json{{"updated", std::move(updated)}});
    }));

    service.route("PATCH", api_path("scenes/{}"), signed_in(service, [&library](Exchange const& exchange) {
        Json* scene = scene_in(library, exchange.params[0]);
        if (!scene) {
            return not_found("There is no such scene.");
        }
        auto body = json_body(exchange);
        // No trial copy is needed for one scene, because apply checks every field before it
        // writes.
        if (!body || !apply(library, *scene, *body)) {
            return bad_request("A change has the wrong type.");
        }
        return ok(Json{{"scene", *scene}});
    }));

    service.route("DELETE", api_path("scenes/{}"), signed_in(service, [&library](Exchange const& exchange) {
        // The erase below would quietly remove nothing for an unknown id, so this check is what
        // gives a repeated delete its 404.
        if (!scene_in(library, exchange.params[0])) {
            return not_found("There is no such scene.");
        }
        std::erase_if(library.scenes, [&](Json const& scene) { return scene["id"] == exchange.params[0]; });
        return Reply::empty(204);
    }));
}

}  // namespace standin
