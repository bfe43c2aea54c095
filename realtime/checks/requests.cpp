/*
 * Adds the fields of the two checks requests to a JSON object that the caller has begun and must
 * end, since neither overload opens or closes one.
 */
#include "realtime/checks/requests.h"

#include "realtime/operation/frame.h"

namespace realtime::checks {

void write_fields(api::json::Writer& writer, ChecksRequest const& request)
{
    writer.key("content").string(request.content);
    writer.key("checks");
    operation::write_strings(writer, request.checks);
    writer.key("project_id").string(request.project_id);
}

void write_fields(api::json::Writer& writer, FixRequest const& request)
{
    writer.key("issue_id").string(request.issue_id);
    writer.key("issue");
    // The issue nests as an object of its own: `write` begins and ends it, so only the key is
    // written here.
    write(writer, request.issue);
    writer.key("full_content").string(request.full_content);
    writer.key("project_id").string(request.project_id);
    writer.key("current_rewrite_target").string(request.current_rewrite_target);
    writer.key("current_rewrite_start_offset").number(request.current_rewrite_start_offset);
    writer.key("current_rewrite_end_offset").number(request.current_rewrite_end_offset);
}

}  // namespace realtime::checks
