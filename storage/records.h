#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/date_time.h"

// The service's project and page records, as far as the store keeps them. They stand in for the
// REST area's own records until that area exists; the members, their order and their types are the
// service's.
namespace storage {

struct Project {
    std::string id;
    std::string title;
    std::uint64_t word_count = 0;
    bool is_archived = false;
    bool is_pinned = false;
    std::optional<DateTime> pinned_at;
    std::optional<std::string> folder_id;
    std::optional<std::string> folder_name;
    DateTime updated_at;
    std::optional<std::string> last_opened_page_id;
    std::optional<std::string> description;
    std::optional<std::string> genre;
    std::optional<std::string> cover_url;
    std::optional<std::string> cover_palette_key;

    bool operator==(Project const&) const = default;
};

struct Page {
    std::string id;
    std::string project_id;
    std::int64_t sort_order = 0;
    std::string title;
    std::uint64_t word_count = 0;
    DateTime updated_at;

    bool operator==(Page const&) const = default;
};

}  // namespace storage
