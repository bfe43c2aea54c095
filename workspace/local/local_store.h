#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "storage/store.h"
#include "util/shared_string.h"

// The workspace's handles on the local store. The workspace never holds a bare store: it holds a
// `LocalStore`, the open store or the reason there is none, so that everything that would keep
// something locally still works when the file could not be opened. Every operation here blocks on
// file access and belongs in a background job.
namespace workspace::local {

class LocalError {
public:
    enum class Kind { Storage, Closed };

    static LocalError storage(storage::StorageError error) { return LocalError(std::move(error)); }
    static LocalError closed(util::SharedString reason) { return LocalError(std::move(reason)); }

    Kind kind() const { return std::holds_alternative<storage::StorageError>(value_) ? Kind::Storage : Kind::Closed; }
    // The storage error's own message, or the closed store's reason: no prefix of its own.
    std::string message() const;
    // The storage error's cause, empty when there is none.
    std::string source() const;

    storage::StorageError const& storage_error() const { return std::get<storage::StorageError>(value_); }
    util::SharedString const& reason() const { return std::get<util::SharedString>(value_); }

private:
    explicit LocalError(std::variant<storage::StorageError, util::SharedString> value) : value_(std::move(value)) {}

    std::variant<storage::StorageError, util::SharedString> value_;
};

template <typename T>
using LocalResult = std::expected<T, LocalError>;

// Cheap to copy; copies are independent values naming the same file.
class LocalStore {
public:
    static LocalStore open(storage::Store store) { return LocalStore(std::move(store)); }
    static LocalStore closed(util::SharedString reason) { return LocalStore(std::move(reason)); }

    // The open store, or null when there is none.
    storage::Store const* store() const { return std::get_if<storage::Store>(&state_); }
    // Why there is no store; empty when the store is open.
    util::SharedString reason() const;

    // The value kept under `key`, none when nothing is kept under it.
    [[nodiscard]] LocalResult<std::optional<std::string>> setting(std::string_view key) const;
    [[nodiscard]] LocalResult<void> keep_setting(std::string key, std::string value) const;
    [[nodiscard]] LocalResult<void> forget_setting(std::string_view key) const;

private:
    explicit LocalStore(std::variant<storage::Store, util::SharedString> state) : state_(std::move(state)) {}

    std::variant<storage::Store, util::SharedString> state_;
};

// The library's handle on the cached lists of one account. Reads of a closed store find nothing
// kept, so the library shows the service's lists alone.
struct LibraryCache {
    LocalStore store;
    util::SharedString user_id;

    [[nodiscard]] LocalResult<std::optional<std::vector<api::projects::Project>>> projects() const;
    [[nodiscard]] LocalResult<void> keep_projects(std::vector<api::projects::Project> const& projects) const;
    [[nodiscard]] LocalResult<std::optional<std::vector<api::pages::Page>>> pages(std::string_view project_id) const;
    [[nodiscard]] LocalResult<void> keep_pages(std::string_view project_id, std::vector<api::pages::Page> const& pages) const;
    [[nodiscard]] LocalResult<void> forget_project(std::string_view project_id) const;
    [[nodiscard]] LocalResult<void> forget_pages(std::string_view project_id) const;
};

// One project's kept drafts for one account.
struct ProjectDrafts {
    LocalStore store;
    std::string project_id;
    util::SharedString user_id;

    // Oldest first; empty on a closed store.
    [[nodiscard]] LocalResult<std::vector<storage::drafts::Draft>> drafts() const;
};

// The kept draft of one open page, handed to the page's writing view. Copies keep and confirm the
// same page and share the user id.
class PageBackup {
public:
    PageBackup(LocalStore store, std::string_view user_id, std::string page_id, std::string project_id);

    // Keeps `content` as the page's draft, written now, and returns the write to confirm it with.
    [[nodiscard]] LocalResult<storage::drafts::DraftWrite> keep(std::string content, std::uint64_t base_revision) const;
    // Removes the draft only if no keep has happened since `write`.
    [[nodiscard]] LocalResult<void> confirm(storage::drafts::DraftWrite write) const;
    [[nodiscard]] LocalResult<void> discard() const;
    [[nodiscard]] LocalResult<std::optional<storage::drafts::Draft>> draft() const;

    LocalStore const& store() const { return store_; }
    std::string const& page_id() const { return page_id_; }
    std::string const& project_id() const { return project_id_; }
    util::SharedString const& user_id() const { return user_id_; }

private:
    LocalStore store_;
    std::string page_id_;
    std::string project_id_;
    util::SharedString user_id_;
};

}  // namespace workspace::local

template <>
struct fmt::formatter<workspace::local::LocalError> : fmt::formatter<std::string_view> {
    template <typename FormatContext>
    auto format(workspace::local::LocalError const& error, FormatContext& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
