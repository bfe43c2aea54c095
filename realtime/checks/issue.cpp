/*
 * Writes an issue out as one JSON object, with its keys in the order of the fields of
 * `Schema<CheckIssue>` and its enums as their wire words.
 */
#include "realtime/checks/issue.h"

namespace realtime::checks {

void write(api::json::Writer& writer, CheckIssue const& issue)
{
    writer.begin_object();
    writer.key("id").string(issue.id);
    writer.key("check_type").string(issue.check_type);
    writer.key("severity").string(api::json::name_of(issue.severity));
    writer.key("message").string(issue.message);
    // The key is written even when the value is absent, so the object has the same keys for every
    // issue.
    writer.key("why_it_matters").optional_string(issue.why_it_matters);
    writer.key("manual_guidance").optional_string(issue.manual_guidance);
    writer.key("start_offset").number(issue.start_offset);
    writer.key("end_offset").number(issue.end_offset);
    writer.key("original_text").string(issue.original_text);
    writer.key("action_type").string(api::json::name_of(issue.action_type));
    writer.key("replacement_text").optional_string(issue.replacement_text);
    writer.key("rewrite_text").optional_string(issue.rewrite_text);
    writer.key("source_sentence").optional_string(issue.source_sentence);
    writer.key("sentence_start_offset").optional_number(issue.sentence_start_offset);
    writer.key("sentence_end_offset").optional_number(issue.sentence_end_offset);
    // Metadata is already JSON text, so it goes out raw; as a string it would arrive quoted. An
    // empty text would leave the key without a value, hence the empty object.
    writer.key("metadata").raw(issue.metadata.text.empty() ? std::string_view("{}") : std::string_view(issue.metadata.text));
    writer.end_object();
}

}  // namespace realtime::checks
