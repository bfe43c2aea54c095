#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "api/ids.h"
#include "util/json_writer.h"

// The search area: one request that searches the writer's projects, pages and chat messages, and
// the hits of its reply.
namespace api::search {

// A matched stretch of a snippet, in UTF-16 code units from the start of its text, `end` exclusive.
struct Range {
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    bool operator==(Range const&) const = default;
};

struct Snippet {
    std::string text;
    std::vector<Range> ranges;

    bool operator==(Snippet const&) const = default;
};

// Where a page hit lies, in the page's own words, so that the page view can find it again.
struct PageAnchor {
    std::string quote;
    std::string before;
    std::string after;

    bool operator==(PageAnchor const&) const = default;
};

// What a hit found.
struct Found {
    struct Project {
        bool operator==(Project const&) const = default;
    };
    struct Page {
        std::string id;
        std::uint32_t page_number = 0;
        std::optional<PageAnchor> anchor;
        bool operator==(Page const&) const = default;
    };
    struct Chat {
        std::string id;
        std::optional<std::string> message_id;
        bool operator==(Chat const&) const = default;
    };
    std::variant<Project, Page, Chat> value;

    bool operator==(Found const&) const = default;
};

struct SearchHit {
    std::string title;
    Snippet snippet;
    std::string project_id;
    std::string project_title;
    Found found;

    bool operator==(SearchHit const&) const = default;
};

struct SearchResults {
    std::vector<SearchHit> projects;
    std::vector<SearchHit> pages;
    std::vector<SearchHit> chats;
    // Whether the service answered with approximate matches.
    bool fuzzy = false;
};

// {"q": …} and, only with a project, "project_id".
[[nodiscard]] util::json::Body search_body(std::string_view query, std::optional<projects::ProjectId> const& project);

}  // namespace api::search
