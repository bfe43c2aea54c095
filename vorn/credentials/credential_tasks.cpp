// The credential store's reads, writes and deletions as background tasks.

#include "vorn/credentials/credential_tasks.h"

namespace vorn {
namespace {

// Coroutines take their arguments by value: they live in the task's frame until it ends.
runtime::Task<util::Result<std::optional<Credential>>> read_item(std::shared_ptr<CredentialStore> store, std::string url)
{
    auto read = store->read(url);
    // Only a store error ends here; a server without an item is a success holding an empty
    // optional.
    if (!read) {
        co_return std::unexpected(read.error().to_error());
    }
    co_return std::move(*read);
}

runtime::Task<util::Result<void>> write_item(std::shared_ptr<CredentialStore> store, std::string url, std::string account,
                                             std::vector<std::uint8_t> secret)
{
    // The store takes views and a span, which point into the strings and bytes this coroutine's
    // frame owns, so they stay valid for the whole call.
    auto written = store->write(url, account, secret);
    if (!written) {
        co_return std::unexpected(written.error().to_error());
    }
    co_return util::Result<void>();
}

runtime::Task<util::Result<void>> delete_item(std::shared_ptr<CredentialStore> store, std::string url)
{
    auto removed = store->remove(url);
    // Deleting an absent item comes back as an error if the store reports it so, as the in-memory
    // one does; it is passed on, and the caller decides whether it matters.
    if (!removed) {
        co_return std::unexpected(removed.error().to_error());
    }
    co_return util::Result<void>();
}

}  // namespace

runtime::Task<util::Result<std::optional<Credential>>> spawn_read_credentials(runtime::BackgroundExecutor const& background,
                                                                      std::shared_ptr<CredentialStore> store,
                                                                      std::string url)
{
    // The shared pointer moves into the coroutine's frame, so the store outlives the caller's own
    // reference while the task runs.
    return background.spawn(read_item(std::move(store), std::move(url)));
}

runtime::Task<util::Result<void>> spawn_write_credentials(runtime::BackgroundExecutor const& background,
                                                 std::shared_ptr<CredentialStore> store, std::string url,
                                                 std::string account, std::vector<std::uint8_t> secret)
{
    // The arguments are moved at both steps, so the secret's buffer is handed along instead of
    // leaving a copy in each function.
    return background.spawn(write_item(std::move(store), std::move(url), std::move(account), std::move(secret)));
}

runtime::Task<util::Result<void>> spawn_delete_credentials(runtime::BackgroundExecutor const& background,
                                                  std::shared_ptr<CredentialStore> store, std::string url)
{
    return background.spawn(delete_item(std::move(store), std::move(url)));
}

}  // namespace vorn
