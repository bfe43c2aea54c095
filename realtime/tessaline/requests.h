/*
 * Holds the data of the planning and drafting requests and describes, for each struct, the JSON
 * object it becomes. A caller fills a `SceneRequest` or `DraftRequest` and may wrap it in
 * `WithWorld`, whose schema puts the world data first and then the request's own keys in the same
 * object. The `Schema` specialisations pair each key with a member, and nested structs are
 * described by their own specialisation. They list the same keys in the same order as the
 * `write_fields` functions in requests.cpp, so the two must be changed together.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "api/json/record.h"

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
    // Unset is written as null, so the key is there in either case.
    std::optional<SceneBrief> next_scene;
};

// Replaces one scene of a page; the whole page goes along in `page_scenes`, apart from the scene
// named in `target_scene`'s own key.
struct RewriteScene {
    std::uint32_t page_number = 0;
    // Left out of the JSON when unset; index 0 is a real value and is written.
    std::optional<std::uint32_t> scene_index;
    SceneBrief target_scene;
    std::vector<SceneBrief> page_scenes;  // the page's scenes in order
};

// Where in the page the scenes go; tagged by "generation_mode" on the wire.
using PageContext = std::variant<ContinueFromHere, RewriteScene>;

struct SceneRequest {
    api::projects::ProjectId project_id;
    // Unset when the request names no place in a page; the "page_context" key is then missing.
    std::optional<PageContext> page_context;
    std::optional<std::uint32_t> scenes_per_page;
    std::optional<std::string> custom_instructions;
    // The three flags are written even when false, so the service sees each choice spelled out.
    bool enable_interactive = false;
    bool enable_scene_editing = false;
    bool force_regenerate = false;
};

// Written as one nested object under "word_count", or not at all when the draft request has none.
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
    // Written in each draft request, so a caller that leaves it alone asks for one page.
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
    // Must hold valid JSON text, not a plain sentence: the default is the JSON null, and an object
    // would be given as its text, braces included.
    std::string world_data = "null";
    R request;
};

}  // namespace realtime::tessaline

namespace util::json {

namespace tessaline_requests = realtime::tessaline;

// The story world's data, then the request's own fields.
template <typename Q>
struct Schema<tessaline_requests::WithWorld<Q>> {
    using R = tessaline_requests::WithWorld<Q>;
    static constexpr std::string_view name = "WithWorld";
    // `RawJson` marks the member as JSON text, not as a string to be quoted. Flattening puts the
    // request's keys beside it: with the defaults a planning request begins
    // {"world_data":null,"project_id":...} and has no nested "request" object.
    static constexpr auto fields = std::tuple{required<RawJson>("world_data", &R::world_data), flattened(&R::request)};
};

template <>
struct Schema<tessaline_requests::SceneBrief> {
    using R = tessaline_requests::SceneBrief;
    static constexpr std::string_view name = "SceneBrief";
    // `title` is an optional member under a required key, which is how a scene without a title
    // comes to have a null.
    static constexpr auto fields = std::tuple{required("id", &R::id), required("scene_number", &R::scene_number),
                                              required("title", &R::title), required("description", &R::description)};
};

// The page context's two forms, told apart by "generation_mode".
template <>
struct Schema<tessaline_requests::ContinueFromHere> {
    using R = tessaline_requests::ContinueFromHere;
    static constexpr std::string_view name = "ContinueFromHere";
    // The mode has no member in the struct; it follows from the type, so it cannot disagree with
    // the other fields. Its text must equal the one `write_context` writes.
    static constexpr auto fields =
        std::tuple{constant("generation_mode", "continue_from_here"), required("page_number", &R::page_number),
                   required("after_scene", &R::after_scene), required("next_scene", &R::next_scene)};
};

template <>
struct Schema<tessaline_requests::RewriteScene> {
    using R = tessaline_requests::RewriteScene;
    static constexpr std::string_view name = "RewriteScene";
    // Only `scene_index` is marked optional here, matching the one key that `write_context` may
    // leave out in this form.
    static constexpr auto fields = std::tuple{constant("generation_mode", "rewrite_scene"),
                                              required("page_number", &R::page_number),
                                              optional("scene_index", &R::scene_index),
                                              required("target_scene", &R::target_scene),
                                              required("page_scenes", &R::page_scenes)};
};

template <>
struct Schema<tessaline_requests::SceneRequest> {
    using R = tessaline_requests::SceneRequest;
    static constexpr std::string_view name = "SceneRequest";
    // The optional entries are the three fields that `write_fields` skips when unset; the rest are
    // in each request.
    static constexpr auto fields = std::tuple{
        required("project_id", &R::project_id),
        optional("page_context", &R::page_context),
        optional("scenes_per_page", &R::scenes_per_page),
        optional("custom_instructions", &R::custom_instructions),
        required("enable_interactive", &R::enable_interactive),
        required("enable_scene_editing", &R::enable_scene_editing),
        required("force_regenerate", &R::force_regenerate),
    };
};

template <>
struct Schema<tessaline_requests::WordCount> {
    using R = tessaline_requests::WordCount;
    static constexpr std::string_view name = "WordCount";
    static constexpr auto fields = std::tuple{required("target", &R::target), required("min_words", &R::min_words),
                                              required("max_words", &R::max_words), required("use_dynamic", &R::use_dynamic)};
};

template <>
struct Schema<tessaline_requests::Characteristics> {
    using R = tessaline_requests::Characteristics;
    static constexpr std::string_view name = "Characteristics";
    static constexpr auto fields = std::tuple{required("description", &R::description), required("dialogue", &R::dialogue),
                                              required("interiority", &R::interiority), required("pacing", &R::pacing),
                                              required("show_vs_tell", &R::show_vs_tell)};
};

template <>
struct Schema<tessaline_requests::DraftRequest> {
    using R = tessaline_requests::DraftRequest;
    static constexpr std::string_view name = "DraftRequest";
    // `base_style` is required though `model` is not: an empty style is still written, while an
    // unset model leaves no key.
    static constexpr auto fields = std::tuple{
        required("project_id", &R::project_id),
        required("page_count", &R::page_count),
        required("force_regenerate", &R::force_regenerate),
        optional("word_count", &R::word_count),
        optional("model", &R::model),
        required("base_style", &R::base_style),
        optional("custom_instructions", &R::custom_instructions),
        required("characteristics", &R::characteristics),
    };
};

}  // namespace util::json
