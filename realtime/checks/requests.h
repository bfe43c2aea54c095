#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/ids.h"
#include "api/json/writer.h"
#include "realtime/checks/issue.h"

// The requests of the writing checks: an analysis of the page, and the fix of one issue found.
namespace realtime::checks {

struct ChecksRequest {
    std::string content;  // the offsets of the issues found count in this text
    std::vector<std::string> checks;
    api::projects::ProjectId project_id;
};

struct FixRequest {
    std::string issue_id;
    CheckIssue issue;  // as received, written back whole
    std::string full_content;
    api::projects::ProjectId project_id;
    std::string current_rewrite_target;
    std::uint64_t current_rewrite_start_offset = 0;
    std::uint64_t current_rewrite_end_offset = 0;
};

void write_fields(api::json::Writer& writer, ChecksRequest const& request);
void write_fields(api::json::Writer& writer, FixRequest const& request);

}  // namespace realtime::checks
