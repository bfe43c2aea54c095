// The workspace's handles on the local store.

#include "workspace/local/local_store.h"
#include "util/try.h"

namespace workspace::local {

namespace {

// The value type inside an operation's result: one returning
// StorageResult<std::optional<std::string>> gives std::optional<std::string>, which with_store
// wraps in a LocalResult.
template <typename Operation>
using ValueOf = typename std::invoke_result_t<Operation, storage::Store const&>::value_type;

// Turns a storage result into this layer's own: an error is moved into a LocalError of the storage
// kind, and a value passes through unchanged.
template <typename T>
[[nodiscard]] LocalResult<T> lift(storage::StorageResult<T> result)
{
    if (!result) {
        return std::unexpected(LocalError::storage(std::move(result.error())));
    }
    // A void result has no value to move out, so the branch is chosen at compile time.
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(*result);
    }
}

// Runs `operation` on the open store; a closed store answers with its reason and no file is touched.
template <typename Operation>
[[nodiscard]] LocalResult<ValueOf<Operation>> with_store(LocalStore const& local, Operation&& operation)
{
    // The operation runs before this function returns, which is why the lambdas passed in can
    // capture their caller's arguments by reference.
    if (storage::Store const* store = local.store()) {
        return lift(std::forward<Operation>(operation)(*store));
    }
    return std::unexpected(LocalError::closed(local.reason()));
}

}  // namespace

std::string LocalError::message() const
{
    if (kind() == Kind::Storage) {
        return storage_error().message();
    }
    return reason().str();
}

// Only a storage error carries a source; a closed store gives an empty string.
std::string LocalError::source() const { return kind() == Kind::Storage ? storage_error().source() : std::string(); }

// Empty while the store is open, because state_ then holds something other than a reason.
util::SharedString LocalStore::reason() const
{
    auto const* reason = std::get_if<util::SharedString>(&state_);
    return reason != nullptr ? *reason : util::SharedString();
}

// Reads the whole settings map and picks one entry. A missing key is a success holding nullopt,
// while a closed store or a failed read is an error, so callers can tell them apart.
LocalResult<std::optional<std::string>> LocalStore::setting(std::string_view key) const
{
    return with_store(*this, [&](storage::Store const& store) -> storage::StorageResult<std::optional<std::string>> {
        auto settings = store.settings();
        // A failed read leaves the lambda here with its error, before settings is dereferenced
        // below.
        ORLITH_TRY(settings);
        auto found = settings->find(std::string(key));
        if (found == settings->end()) {
            return std::nullopt;
        }
        // The entry belongs to the map, so a plain return would copy the string; the map is
        // dropped right after, so moving out of it is fine.
        return std::move(found->second);
    });
}

LocalResult<void> LocalStore::keep_setting(std::string key, std::string value) const
{
    return with_store(*this, [&](storage::Store const& store) {
        return store.keep_settings({{std::move(key), std::move(value)}});
    });
}

LocalResult<void> LocalStore::forget_setting(std::string_view key) const
{
    return with_store(*this, [&](storage::Store const& store) { return store.forget_setting(key); });
}

// A closed store counts as a success holding nullopt, but a read that fails on an open store is
// still an error. pages() draws the same line.
LocalResult<std::optional<std::vector<api::projects::Project>>> LibraryCache::projects() const
{
    if (store.store() == nullptr) {
        return std::nullopt;  // nothing kept: the library shows the service's list alone
    }
    return with_store(store, [&](storage::Store const& s) { return s.projects(user_id); });
}

// Unlike projects(), this reports a closed store as an error, so the caller learns that the list
// was not kept.
LocalResult<void> LibraryCache::keep_projects(std::vector<api::projects::Project> const& projects) const
{
    return with_store(store, [&](storage::Store const& s) { return s.keep_projects(user_id, projects); });
}

LocalResult<std::optional<std::vector<api::pages::Page>>> LibraryCache::pages(std::string_view project_id) const
{
    if (store.store() == nullptr) {
        return std::nullopt;
    }
    return with_store(store, [&](storage::Store const& s) { return s.pages(user_id, project_id); });
}

LocalResult<void> LibraryCache::keep_pages(std::string_view project_id, std::vector<api::pages::Page> const& pages) const
{
    return with_store(store, [&](storage::Store const& s) { return s.keep_pages(user_id, project_id, pages); });
}

// A closed store is an error here too, unlike in PageBackup::discard().
LocalResult<void> LibraryCache::forget_project(std::string_view project_id) const
{
    return with_store(store, [&](storage::Store const& s) { return s.forget_project(user_id, project_id); });
}

LocalResult<void> LibraryCache::forget_pages(std::string_view project_id) const
{
    return with_store(store, [&](storage::Store const& s) { return s.forget_pages(user_id, project_id); });
}

// With the store closed this is an empty list, so callers can loop over the result without a
// special case.
LocalResult<std::vector<storage::drafts::Draft>> ProjectDrafts::drafts() const
{
    if (store.store() == nullptr) {
        return std::vector<storage::drafts::Draft>();
    }
    return with_store(store, [&](storage::Store const& s) { return s.project_drafts(user_id, project_id); });
}

PageBackup::PageBackup(LocalStore store, std::string_view user_id, std::string page_id, std::string project_id)
    : store_(std::move(store)), page_id_(std::move(page_id)), project_id_(std::move(project_id)), user_id_(user_id)
{
}

// The draft's time is rounded down to whole microseconds, so 1.2345678 s becomes 1.234567 s. The
// DraftWrite handed back is the type confirm() takes to say which write it means.
LocalResult<storage::drafts::DraftWrite> PageBackup::keep(std::string content, std::uint64_t base_revision) const
{
    storage::drafts::Draft const draft{
        page_id_, project_id_, base_revision, std::move(content),
        std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now())};
    return with_store(store_, [&](storage::Store const& s) { return s.keep_draft(user_id_, draft); });
}

LocalResult<void> PageBackup::confirm(storage::drafts::DraftWrite write) const
{
    return with_store(store_, [&](storage::Store const& s) { return s.confirm_draft(user_id_, page_id_, write); });
}

LocalResult<void> PageBackup::discard() const
{
    if (store_.store() == nullptr) {
        return {};  // nothing can be kept, so there is nothing to discard
    }
    return with_store(store_, [&](storage::Store const& s) { return s.discard_draft(user_id_, page_id_); });
}

// A closed store gives nullopt as a success, so opening a page works without a backup; a failed
// read on an open store is still an error.
LocalResult<std::optional<storage::drafts::Draft>> PageBackup::draft() const
{
    if (store_.store() == nullptr) {
        return std::nullopt;
    }
    return with_store(store_, [&](storage::Store const& s) { return s.draft(user_id_, page_id_); });
}

}  // namespace workspace::local
