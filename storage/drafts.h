#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "storage/error.h"

namespace storage::sqlite {
class Statement;
}

// Kept drafts: the content of a page kept on this computer before the service has it.
namespace storage::drafts {

// Drafts keep whole seconds; the finer type lets a caller hand in the clock's time as it is.
using Time = std::chrono::sys_time<std::chrono::microseconds>;

struct Draft {
    std::string page_id;
    std::string project_id;
    std::uint64_t base_revision = 0;
    // The page content as the writing view hands it in; the store never looks inside.
    std::string content;
    Time written_at;

    bool operator==(Draft const&) const = default;
};

// The write counter a keep returns. Confirming with it removes the draft only when no later keep
// has happened since, so edits kept while a save was in flight survive the save.
struct DraftWrite {
    std::int64_t value = 0;

    bool operator==(DraftWrite const&) const = default;
};

// A drafts row as read, before its values are checked.
struct DraftRow {
    std::string page_id;
    std::string project_id;
    std::int64_t base_revision = 0;
    std::string content;
    std::int64_t written_at = 0;

    // Reads a row whose columns are page_id, project_id, base_revision, content, written_at.
    [[nodiscard]] static StorageResult<DraftRow> read(sqlite::Statement const& row);
    [[nodiscard]] StorageResult<Draft> into_draft() &&;
};

}  // namespace storage::drafts
