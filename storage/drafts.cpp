#include "storage/drafts.h"

#include <limits>

#include "storage/query.h"
#include "storage/store.h"
#include "util/try.h"

namespace storage {

namespace {

using query::failed;

// From the first second of year -9999 to the last second of year 9999, UTC.
constexpr std::int64_t EARLIEST_TIME = -377'705'116'800;
constexpr std::int64_t LATEST_TIME = 253'402'300'799;

constexpr char const* DRAFT_COLUMNS = "page_id, project_id, base_revision, content, written_at";

}  // namespace

namespace drafts {

StorageResult<DraftRow> DraftRow::read(sqlite::Statement const& row)
{
    auto page_id = row.text(0);
    if (!page_id) {
        return failed(page_id);
    }
    auto project_id = row.text(1);
    if (!project_id) {
        return failed(project_id);
    }
    auto base_revision = row.integer(2);
    if (!base_revision) {
        return failed(base_revision);
    }
    auto content = row.text(3);
    if (!content) {
        return failed(content);
    }
    auto written_at = row.integer(4);
    if (!written_at) {
        return failed(written_at);
    }
    return DraftRow{std::move(*page_id), std::move(*project_id), *base_revision, std::move(*content), *written_at};
}

StorageResult<Draft> DraftRow::into_draft() &&
{
    if (base_revision < 0) {
        return std::unexpected(StorageError::corrupt("a negative draft revision"));
    }
    if (written_at < EARLIEST_TIME || written_at > LATEST_TIME) {
        return std::unexpected(StorageError::corrupt("a draft time out of range"));
    }
    return Draft{std::move(page_id), std::move(project_id), static_cast<std::uint64_t>(base_revision),
                 std::move(content), Time(std::chrono::seconds(written_at))};
}

}  // namespace drafts

StorageResult<drafts::DraftWrite> Store::keep_draft(std::string_view user_id, drafts::Draft const& draft) const
{
    if (draft.base_revision > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::unexpected(StorageError::revision_too_large(draft.base_revision));
    }
    auto connection = connect();
    ORLITH_TRY(connection);
    auto const written_at = std::chrono::floor<std::chrono::seconds>(draft.written_at).time_since_epoch().count();
    auto statement = query::prepare(*connection,
                                  "INSERT INTO drafts (user_id, page_id, project_id, base_revision, content, "
                                  "written_at, write) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1) "
                                  "ON CONFLICT (user_id, page_id) DO UPDATE SET project_id = excluded.project_id, "
                                  "base_revision = excluded.base_revision, content = excluded.content, "
                                  "written_at = excluded.written_at, write = drafts.write + 1 "
                                  "RETURNING write",
                                  {user_id, draft.page_id, draft.project_id});
    if (!statement) {
        return failed(statement);
    }
    for (auto bound : {statement->bind(4, static_cast<std::int64_t>(draft.base_revision)),
                       statement->bind(5, std::string_view(draft.content)),
                       statement->bind(6, static_cast<std::int64_t>(written_at))}) {
        if (!bound) {
            return failed(bound);
        }
    }
    auto row = statement->step();
    if (!row) {
        return failed(row);
    }
    if (!*row) {
        return sqlite_failure(sqlite::no_row_returned());
    }
    auto write = statement->integer(0);
    if (!write) {
        return failed(write);
    }
    // RETURNING hands the row out before the statement has finished writing: step to the end so
    // that the keep has happened when this returns.
    if (auto done = statement->run(); !done) {
        return failed(done);
    }
    return drafts::DraftWrite{*write};
}

StorageResult<void> Store::confirm_draft(std::string_view user_id, std::string_view page_id,
                                         drafts::DraftWrite write) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement =
        query::prepare(*connection, "DELETE FROM drafts WHERE user_id = ?1 AND page_id = ?2 AND write = ?3",
                     {user_id, page_id});
    if (!statement) {
        return failed(statement);
    }
    if (auto bound = statement->bind(3, write.value); !bound) {
        return failed(bound);
    }
    if (auto ran = statement->run(); !ran) {
        return failed(ran);
    }
    return {};
}

StorageResult<void> Store::discard_draft(std::string_view user_id, std::string_view page_id) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    return query::run(*connection, "DELETE FROM drafts WHERE user_id = ?1 AND page_id = ?2", {user_id, page_id});
}

StorageResult<std::optional<drafts::Draft>> Store::draft(std::string_view user_id, std::string_view page_id) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = query::prepare(
        *connection, fmt::format("SELECT {} FROM drafts WHERE user_id = ?1 AND page_id = ?2", DRAFT_COLUMNS),
        {user_id, page_id});
    if (!statement) {
        return failed(statement);
    }
    auto row = statement->step();
    if (!row) {
        return failed(row);
    }
    if (!*row) {
        return std::nullopt;
    }
    auto read = drafts::DraftRow::read(*statement);
    ORLITH_TRY(read);
    return std::move(*read).into_draft();
}

StorageResult<std::vector<drafts::Draft>> Store::project_drafts(std::string_view user_id,
                                                                std::string_view project_id) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement = query::prepare(*connection,
                                  fmt::format("SELECT {} FROM drafts WHERE user_id = ?1 AND project_id = ?2 "
                                              "ORDER BY written_at ASC, page_id ASC",
                                              DRAFT_COLUMNS),
                                  {user_id, project_id});
    if (!statement) {
        return failed(statement);
    }
    std::vector<drafts::Draft> out;
    while (true) {
        auto row = statement->step();
        if (!row) {
            return failed(row);
        }
        if (!*row) {
            return out;
        }
        auto read = drafts::DraftRow::read(*statement);
        ORLITH_TRY(read);
        auto draft = std::move(*read).into_draft();
        ORLITH_TRY(draft);
        out.push_back(std::move(*draft));
    }
}

}  // namespace storage
