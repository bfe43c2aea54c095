// Keeping and reading the cached lists of projects and pages.

#include "api/pages.h"
#include "api/projects.h"
#include "storage/query.h"
#include "storage/store.h"
#include "util/try.h"

namespace storage {

namespace {

std::int64_t now_unix_seconds()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
}

// Upserts one list row: the texts go to ?1.. in order, the time of the keep after them.
[[nodiscard]] StorageResult<void> keep_list(Store const& store, std::string_view sql, std::initializer_list<std::string_view> texts)
{
    auto connection = Store::connect(store.path());
    ORLITH_TRY(connection);
    auto statement = query::prepare(*connection, sql, texts);
    ORLITH_TRY(statement);
    auto bound = query::bind(*statement, static_cast<int>(texts.size()) + 1, now_unix_seconds());
    ORLITH_TRY(bound);
    return query::run(*statement);
}

// The kept text of one list, none when nothing is kept.
[[nodiscard]] StorageResult<std::optional<std::string>> kept_text(Store const& store, std::string_view sql,
                                                    std::initializer_list<std::string_view> texts)
{
    auto connection = Store::connect(store.path());
    ORLITH_TRY(connection);
    auto statement = query::prepare(*connection, sql, texts);
    ORLITH_TRY(statement);
    auto row = query::first_row(*statement, query::columns<std::string>);
    ORLITH_TRY(row);
    if (!*row) {
        return std::nullopt;
    }
    return std::move(std::get<0>(**row));
}

template <typename Record>
[[nodiscard]] StorageResult<std::optional<std::vector<Record>>> read_kept(
    StorageResult<std::optional<std::string>> kept,
    std::expected<std::vector<Record>, std::string> (*read)(std::string_view))
{
    ORLITH_TRY(kept);
    if (!*kept) {
        return std::nullopt;
    }
    auto records = read(**kept);
    if (!records) {
        return std::unexpected(StorageError::unreadable(std::move(records.error())));
    }
    return std::move(*records);
}

}  // namespace

StorageResult<void> Store::keep_projects(std::string_view user_id, std::span<api::projects::Project const> projects) const
{
    // Written before the file is opened: a list that cannot be written leaves the file untouched.
    auto json = api::projects::write_list(projects);
    if (!json) {
        return std::unexpected(StorageError::unwritable(std::move(json.error())));
    }
    return keep_list(*this,
                     "INSERT INTO cached_projects (user_id, projects, fetched_at) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (user_id) DO UPDATE SET projects = excluded.projects, "
                     "fetched_at = excluded.fetched_at",
                     {user_id, *json});
}

StorageResult<std::optional<std::vector<api::projects::Project>>> Store::projects(std::string_view user_id) const
{
    return read_kept(kept_text(*this, "SELECT projects FROM cached_projects WHERE user_id = ?1", {user_id}),
                     api::projects::read_list);
}

StorageResult<void> Store::keep_pages(std::string_view user_id, std::string_view project_id,
                                      std::span<api::pages::Page const> pages) const
{
    auto json = api::pages::write_list(pages);
    if (!json) {
        return std::unexpected(StorageError::unwritable(std::move(json.error())));
    }
    return keep_list(*this,
                     "INSERT INTO cached_pages (user_id, project_id, pages, fetched_at) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (user_id, project_id) DO UPDATE SET pages = excluded.pages, "
                     "fetched_at = excluded.fetched_at",
                     {user_id, project_id, *json});
}

StorageResult<std::optional<std::vector<api::pages::Page>>> Store::pages(std::string_view user_id,
                                                             std::string_view project_id) const
{
    return read_kept(kept_text(*this, "SELECT pages FROM cached_pages WHERE user_id = ?1 AND project_id = ?2",
                               {user_id, project_id}),
                     api::pages::read_list);
}

StorageResult<void> Store::forget_project(std::string_view user_id, std::string_view project_id) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    auto transaction = query::begin(*connection);
    ORLITH_TRY(transaction);
    for (std::string_view sql : {"DELETE FROM drafts WHERE user_id = ?1 AND project_id = ?2",
                                 "DELETE FROM cached_pages WHERE user_id = ?1 AND project_id = ?2"}) {
        auto deleted = query::run(*connection, sql, {user_id, project_id});
        ORLITH_TRY(deleted);
    }
    return query::commit(*transaction);
}

StorageResult<void> Store::forget_pages(std::string_view user_id, std::string_view project_id) const
{
    auto connection = connect();
    ORLITH_TRY(connection);
    return query::run(*connection, "DELETE FROM cached_pages WHERE user_id = ?1 AND project_id = ?2", {user_id, project_id});
}

}  // namespace storage
