// The keychain errors' messages and the in-memory credential store.

#include "vorn/credentials/credentials.h"

namespace vorn {

std::string_view keychain_operation_name(KeychainOperation operation)
{
    switch (operation) {
    case KeychainOperation::Read:
        return "Read";
    case KeychainOperation::Update:
        return "Update";
    case KeychainOperation::Create:
        return "Create";
    case KeychainOperation::Delete:
        return "Delete";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

std::string KeychainError::message() const
{
    return fmt::format("keychain {} failed: {}", keychain_operation_name(operation), detail);
}

KeychainResult<std::optional<Credential>> MemoryCredentials::read(std::string_view server)
{
    std::lock_guard lock(mutex_);
    // The map's transparent comparison looks the view up without building a string.
    auto found = items_.find(server);
    if (found == items_.end()) {
        return std::optional<Credential>();
    }
    // The credential is copied while the lock is held, so a later write or removal cannot change
    // what the caller got.
    return std::optional<Credential>(found->second);
}

KeychainResult<void> MemoryCredentials::write(std::string_view server, std::string_view account,
                                              std::span<std::uint8_t const> secret)
{
    std::lock_guard lock(mutex_);
    // The whole credential is replaced, account included; a plain insert would keep the old one
    // when the server is already present.
    items_.insert_or_assign(std::string(server), Credential{std::string(account), {secret.begin(), secret.end()}});
    return {};
}

KeychainResult<void> MemoryCredentials::remove(std::string_view server)
{
    std::lock_guard lock(mutex_);
    auto found = items_.find(server);
    if (found == items_.end()) {
        // The map is left as it was, and the error names the operation for the message.
        return std::unexpected(KeychainError{KeychainOperation::Delete, "no item for the server"});
    }
    items_.erase(found);
    return {};
}

}  // namespace vorn
