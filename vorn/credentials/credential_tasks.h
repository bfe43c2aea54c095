#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/executor.h"
#include "runtime/task.h"
#include "util/error.h"
#include "vorn/credentials/credentials.h"

// The platform's credential operations: each a task on the background executor at medium
// priority over a credential store, its keychain error carried as the general error's message.
// The store's calls block (the desktop may ask the writer to unlock it), so they never run on the
// main thread.
namespace vorn {

runtime::Task<util::Result<std::optional<Credential>>> spawn_read_credentials(runtime::BackgroundExecutor const& background,
                                                                      std::shared_ptr<CredentialStore> store,
                                                                      std::string url);
runtime::Task<util::Result<void>> spawn_write_credentials(runtime::BackgroundExecutor const& background,
                                                 std::shared_ptr<CredentialStore> store, std::string url,
                                                 std::string account, std::vector<std::uint8_t> secret);
runtime::Task<util::Result<void>> spawn_delete_credentials(runtime::BackgroundExecutor const& background,
                                                  std::shared_ptr<CredentialStore> store, std::string url);

}  // namespace vorn
