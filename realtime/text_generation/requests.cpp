/*
 * Writes the keys of a rewrite or Vevuz Uvorad request, in wire order, into a JSON object that the
 * caller opens and closes. The same order is listed in the schemas beside the structs, so a field
 * added or moved in one place has to follow in the other.
 */
#include "realtime/text_generation/requests.h"

#include "realtime/operation/frame.h"

namespace realtime::text_generation {

void write_fields(api::json::Writer& writer, RewriteRequest const& request)
{
    writer.key("text").string(request.text);
    writer.key("operation_type").string(request.operation_type);
    if (request.target_value) {
        writer.key("target_value").string(*request.target_value);
    }
    writer.key("num_versions").number(request.num_versions);
    writer.key("start_version").number(request.start_version);
    // Written even when the list is empty, unlike the custom instructions below, whose key is then
    // left out.
    writer.key("avoid_texts");
    operation::write_strings(writer, request.avoid_texts);
    if (!request.custom_instructions.empty()) {
        writer.key("custom_instructions").string(request.custom_instructions);
    }
    if (request.model) {
        writer.key("model").string(*request.model);
    }
    writer.key("project_id").string(request.project_id);
    writer.key("page_id").string(request.page_id);
}

void write_fields(api::json::Writer& writer, VevuzUvoradFrame const& frame)
{
    auto const& request = frame.request;
    writer.key("intent").string(request.intent);
    writer.key("length_preset").string(request.length_preset);
    writer.key("text").string(request.text);
    // Goes out unquoted and as it stands, so it must be one complete JSON value; an empty string
    // would leave the key without a value.
    writer.key("cursor_context").raw(request.cursor_context);
    if (request.revision) {
        writer.key("revision_command").string(request.revision->revision_command);
        writer.key("previous_suggestion").string(request.revision->previous_suggestion);
        writer.key("revision_count").number(request.revision->revision_count);
    }
    writer.key("project_id").string(request.project_id);
    writer.key("page_number").number(request.page_number);
    writer.key("page_id").string(request.page_id);
    if (request.model) {
        writer.key("model").string(*request.model);
    }
    writer.key("base_style").string(request.base_style);
    if (!request.custom_instructions.empty()) {
        writer.key("custom_instructions").string(request.custom_instructions);
    }
    // The frame's own two keys follow those of the request in the same object, not in a nested
    // one.
    writer.key("num_versions").number(frame.num_versions);
    writer.key("enhanced_mode").boolean(frame.enhanced_mode);
}

}  // namespace realtime::text_generation
