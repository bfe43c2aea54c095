#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "api/json/writer.h"

// The requests of scene planning and drafting ("dari vuzaring"), sent with the story world's data.
namespace realtime::tessaline {

// A scene as the planning request describes it.
struct SceneBrief {
    std::string id;
    std::string scene_number;
    std::optional<std::string> title;  // null when the scene has none
    std::string description;
};

// New scenes go after `after_scene` and before `next_scene` (none: they go last).
struct ContinueFromHere {
    std::uint32_t page_number = 0;
    SceneBrief after_scene;
    std::optional<SceneBrief> next_scene;
};

struct RewriteScene {
    std::uint32_t page_number = 0;
    std::optional<std::uint32_t> scene_index;
    SceneBrief target_scene;
    std::vector<SceneBrief> page_scenes;  // the page's scenes in order
};

// Where in the page the scenes go; tagged by "generation_mode" on the wire.
using PageContext = std::variant<ContinueFromHere, RewriteScene>;

struct SceneRequest {
    api::projects::ProjectId project_id;
    std::optional<PageContext> page_context;
    std::optional<std::uint32_t> scenes_per_page;
    std::optional<std::string> custom_instructions;
    bool enable_interactive = false;
    bool enable_scene_editing = false;
    bool force_regenerate = false;
};

struct WordCount {
    std::uint32_t target = 0;
    std::uint32_t min_words = 0;
    std::uint32_t max_words = 0;
    bool use_dynamic = false;
};

// The prose qualities chosen for a draft, each the setting's name.
struct Characteristics {
    std::string description;
    std::string dialogue;
    std::string interiority;
    std::string pacing;
    std::string show_vs_tell;
};

struct DraftRequest {
    api::projects::ProjectId project_id;
    std::uint32_t page_count = 1;
    bool force_regenerate = false;
    std::optional<WordCount> word_count;
    std::optional<std::string> model;
    std::string base_style;
    std::optional<std::string> custom_instructions;  // an empty text is still written
    Characteristics characteristics;
};

// A request with the story world's data (JSON text; the start methods send null).
template <typename R>
struct WithWorld {
    std::string world_data = "null";
    R request;
};

void write_fields(api::json::Writer& writer, SceneRequest const& request);
void write_fields(api::json::Writer& writer, DraftRequest const& request);

template <typename R>
void write_fields(api::json::Writer& writer, WithWorld<R> const& with_world)
{
    writer.key("world_data").raw(with_world.world_data);
    write_fields(writer, with_world.request);
}

}  // namespace realtime::tessaline
