#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "api/ids.h"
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

}  // namespace realtime::checks

namespace util::json {

template <>
struct Schema<realtime::checks::ChecksRequest> {
    using R = realtime::checks::ChecksRequest;
    static constexpr std::string_view name = "ChecksRequest";
    static constexpr auto fields =
        std::tuple{required("content", &R::content), required("checks", &R::checks), required("project_id", &R::project_id)};
};

template <>
struct Schema<realtime::checks::FixRequest> {
    using R = realtime::checks::FixRequest;
    static constexpr std::string_view name = "FixRequest";
    static constexpr auto fields = std::tuple{
        required("issue_id", &R::issue_id),
        required("issue", &R::issue),
        required("full_content", &R::full_content),
        required("project_id", &R::project_id),
        required("current_rewrite_target", &R::current_rewrite_target),
        required("current_rewrite_start_offset", &R::current_rewrite_start_offset),
        required("current_rewrite_end_offset", &R::current_rewrite_end_offset),
    };
};

}  // namespace util::json
