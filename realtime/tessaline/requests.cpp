/*
 * Writes the bodies of the planning and drafting requests as JSON, key by key. Both `write_fields`
 * overloads add keys to an object the caller has opened and will close, so other keys can share
 * it; `write_context` and `write_brief` write whole nested objects as the value of the key just
 * written. Key names and order match the `Schema` specialisations in requests.h, so a field
 * changed here must change there too. Unset optional fields of a request are left out, key and
 * all.
 */
#include "realtime/tessaline/requests.h"

namespace realtime::tessaline {

namespace {

void write_brief(api::json::Writer& writer, SceneBrief const& brief)
{
    writer.begin_object();
    writer.key("id").string(brief.id);
    writer.key("scene_number").string(brief.scene_number);
    // The key is written even when there is no title, as the schema lists it among the required
    // ones.
    writer.key("title").optional_string(brief.title);
    writer.key("description").string(brief.description);
    writer.end_object();
}

void write_context(api::json::Writer& writer, PageContext const& context)
{
    writer.begin_object();
    if (auto const* here = std::get_if<ContinueFromHere>(&context)) {
        writer.key("generation_mode").string("continue_from_here");
        writer.key("page_number").number(here->page_number);
        writer.key("after_scene");
        write_brief(writer, here->after_scene);
        writer.key("next_scene");
        // No next scene means the new scenes go last; an explicit null says so, not a missing key.
        if (here->next_scene) {
            write_brief(writer, *here->next_scene);
        } else {
            writer.null();
        }
    } else {
        // The variant has two alternatives, so this one is certain here; with a third, `std::get`
        // would throw until it had its own branch.
        auto const& rewrite = std::get<RewriteScene>(context);
        writer.key("generation_mode").string("rewrite_scene");
        writer.key("page_number").number(rewrite.page_number);
        // Unlike `next_scene`, an unset index leaves no key at all.
        if (rewrite.scene_index) {
            writer.key("scene_index").number(*rewrite.scene_index);
        }
        writer.key("target_scene");
        write_brief(writer, rewrite.target_scene);
        writer.key("page_scenes").begin_array();
        // A page without scenes still gives the key, with an empty array.
        for (auto const& brief : rewrite.page_scenes) {
            write_brief(writer, brief);
        }
        writer.end_array();
    }
    writer.end_object();
}

}  // namespace

void write_fields(api::json::Writer& writer, SceneRequest const& request)
{
    writer.key("project_id").string(request.project_id);
    if (request.page_context) {
        writer.key("page_context");
        write_context(writer, *request.page_context);
    }
    if (request.scenes_per_page) {
        writer.key("scenes_per_page").number(*request.scenes_per_page);
    }
    if (request.custom_instructions) {
        writer.key("custom_instructions").string(*request.custom_instructions);
    }
    writer.key("enable_interactive").boolean(request.enable_interactive);
    writer.key("enable_scene_editing").boolean(request.enable_scene_editing);
    writer.key("force_regenerate").boolean(request.force_regenerate);
}

void write_fields(api::json::Writer& writer, DraftRequest const& request)
{
    writer.key("project_id").string(request.project_id);
    writer.key("page_count").number(request.page_count);
    writer.key("force_regenerate").boolean(request.force_regenerate);
    // The four counts travel together: one nested object, or no "word_count" key.
    if (request.word_count) {
        auto const& count = *request.word_count;
        writer.key("word_count").begin_object();
        writer.key("target").number(count.target);
        writer.key("min_words").number(count.min_words);
        writer.key("max_words").number(count.max_words);
        writer.key("use_dynamic").boolean(count.use_dynamic);
        writer.end_object();
    }
    if (request.model) {
        writer.key("model").string(*request.model);
    }
    writer.key("base_style").string(request.base_style);
    if (request.custom_instructions) {
        writer.key("custom_instructions").string(*request.custom_instructions);
    }
    auto const& qualities = request.characteristics;
    writer.key("characteristics").begin_object();
    writer.key("description").string(qualities.description);
    writer.key("dialogue").string(qualities.dialogue);
    writer.key("interiority").string(qualities.interiority);
    writer.key("pacing").string(qualities.pacing);
    writer.key("show_vs_tell").string(qualities.show_vs_tell);
    writer.end_object();
}

}  // namespace realtime::tessaline
