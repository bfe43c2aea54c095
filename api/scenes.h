#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api/ids.h"
#include "util/json_writer.h"
#include "util/date_time.h"

// The scenes area: the scenes the page outline shows beside a page, and the bodies that create
// and change them.
namespace api::scenes {

using pages::PageId;
using projects::ProjectId;

struct Scene {
    SceneId id;
    ProjectId project_id;
    std::optional<PageId> page_id;
    std::optional<std::uint32_t> page_number;
    std::uint32_t sort_order = 0;
    std::optional<std::string> title;
    std::optional<std::string> summary;
    util::DateTime updated_at;

    bool operator==(Scene const&) const = default;
};

struct SceneList {
    std::vector<Scene> scenes;
};

struct SceneReply {
    Scene scene;
};

struct UpdatedScenes {
    std::vector<Scene> updated;
};

// A change of one scene: only the fields that are set are sent, so a title or a summary can be
// changed but never cleared.
struct SceneUpdate {
    std::optional<std::string> title;
    std::optional<std::string> summary;
    std::optional<std::uint32_t> sort_order;
};

// A new scene: every key is sent, the absent ones as null.
struct NewScene {
    ProjectId project_id;
    std::optional<PageId> page_id;
    std::optional<std::uint32_t> page_number;
    std::uint32_t sort_order = 0;
    std::optional<std::string> title;
    std::optional<std::string> summary;
};

// One entry of a change of many scenes.
struct SceneChange {
    SceneId id;
    SceneUpdate updates;
};

void write(util::json::Writer& writer, SceneUpdate const& update);
void write(util::json::Writer& writer, NewScene const& scene);
// {"items":[{"id":…,"updates":{…}},…]}, in the order given.
[[nodiscard]] util::json::Body batch_body(std::span<SceneChange const> changes);

}  // namespace api::scenes
