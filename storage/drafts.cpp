// Keeping, confirming, discarding and reading the drafts kept on this computer.

#include "storage/drafts.h"

#include <limits>

#include "storage/query.h"
#include "storage/store.h"
#include "util/try.h"

namespace storage {

namespace {

// From the first second of year -9999 to the last second of year 9999, UTC.
constexpr std::int64_t EARLIEST_TIME = -377'705'116'800;
constexpr std::int64_t LATEST_TIME = 253'402'300'799;

constexpr char const* DRAFT_COLUMNS = "page_id, project_id, base_revision, content, written_at";

[[nodiscard]] StorageResult<drafts::Draft> read_draft(sqlite::Statement const& row)
{
    auto read = drafts::DraftRow::read(row);
    ORLITH_TRY(read);
    return std::move(*read).into_draft();
}

}  // namespace

namespace drafts {

StorageResult<DraftRow> DraftRow::read(sqlite::Statement const& row)
{
    auto columns = query::columns<std::string, std::string, std::int64_t, std::string, std::int64_t>(row);
    ORLITH_TRY(columns);
    auto& [page_id, project_id, base_revision, content, written_at] = *columns;
    return DraftRow{std::move(page_id), std::move(project_id), base_revision, std::move(content), written_at};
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
    ORLITH_TRY(statement);
    auto bound = query::bind(*statement, 4, static_cast<std::int64_t>(draft.base_revision),
                             std::string_view(draft.content), static_cast<std::int64_t>(written_at));
    ORLITH_TRY(bound);
    auto write = query::first_row(*statement, query::columns<std::int64_t>);
    ORLITH_TRY(write);
    if (!*write) {
        return sqlite_failure(sqlite::no_row_returned());
    }
    // RETURNING hands the row out before the statement has finished writing: step to the end so
    // that the keep has happened when this returns.
    auto done = query::run(*statement);
    ORLITH_TRY(done);
    return drafts::DraftWrite{std::get<0>(**write)};
}

StorageResult<void> Store::confirm_draft(std::string_view user_id, std::string_view page_id,
                                         drafts::DraftWrite write) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto statement =
        query::prepare(*connection, "DELETE FROM drafts WHERE user_id = ?1 AND page_id = ?2 AND write = ?3",
                       {user_id, page_id});
    ORLITH_TRY(statement);
    auto bound = query::bind(*statement, 3, write.value);
    ORLITH_TRY(bound);
    return query::run(*statement);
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
    ORLITH_TRY(statement);
    return query::first_row(*statement, read_draft);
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
    ORLITH_TRY(statement);
    return query::every_row(*statement, read_draft);
}

}  // namespace storage
