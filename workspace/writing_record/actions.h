#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vorn/input/action.h"

namespace workspace::writing_record {

struct OpenWritingRecord : vorn::TypedAction<OpenWritingRecord> {
    static constexpr std::string_view action_name = "workspace::OpenWritingRecord";
    static constexpr std::string_view documentation =
        "Opens the writing record of `project` for its page `page`, as the page\noptions' Writing record does.";
    static constexpr bool json_buildable = false;
    std::string project;
    std::optional<std::string> page;

    OpenWritingRecord() = default;
    OpenWritingRecord(std::string project, std::optional<std::string> page) : project(std::move(project)), page(std::move(page)) {}
    friend bool operator==(OpenWritingRecord const& a, OpenWritingRecord const& b)
    {
        return a.project == b.project && a.page == b.page;
    }
};

}  // namespace workspace::writing_record
