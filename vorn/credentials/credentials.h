#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "util/error.h"

// The system's credential store: internet-password items found by their server text alone, each
// holding an account name and secret bytes. Callers decide what the texts and bytes mean; the store
// keeps and returns them unchanged. Secrets never reach a log line or a file in the clear.
namespace vorn {

struct Credential {
    std::string account;
    std::vector<std::uint8_t> secret;

    friend bool operator==(Credential const&, Credential const&) = default;
};

// The operation that failed.
enum class KeychainOperation : std::uint8_t { Read, Update, Create, Delete };

std::string_view keychain_operation_name(KeychainOperation operation);

struct KeychainError {
    KeychainOperation operation;
    // What the store said, never a secret.
    std::string detail;

    // "keychain Delete failed: no item for the server".
    std::string message() const;
    util::Error to_error() const { return util::Error(message()); }
};

template <typename T>
using KeychainResult = std::expected<T, KeychainError>;

// The blocking operations; callers run them off the main thread (a background job).
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // None when no item exists for `server` (or the writer refused access).
    [[nodiscard]] virtual KeychainResult<std::optional<Credential>> read(std::string_view server) = 0;
    // Replaces the item of `server`, whatever its account was, or adds one.
    [[nodiscard]] virtual KeychainResult<void> write(std::string_view server, std::string_view account,
                                       std::span<std::uint8_t const> secret) = 0;
    // Deleting an item that does not exist is an error, which callers that do not care ignore.
    [[nodiscard]] virtual KeychainResult<void> remove(std::string_view server) = 0;
};

// Items kept in memory for the run only: the headless platform's store, and the store of a desktop
// where no credential service answers.
class MemoryCredentials final : public CredentialStore {
public:
    [[nodiscard]] KeychainResult<std::optional<Credential>> read(std::string_view server) override;
    [[nodiscard]] KeychainResult<void> write(std::string_view server, std::string_view account,
                               std::span<std::uint8_t const> secret) override;
    [[nodiscard]] KeychainResult<void> remove(std::string_view server) override;

private:
    std::mutex mutex_;
    std::map<std::string, Credential, std::less<>> items_;
};

// The bytes of a text, for secrets that are text (tokens).
inline std::span<std::uint8_t const> bytes_of(std::string_view text)
{
    return {reinterpret_cast<std::uint8_t const*>(text.data()), text.size()};
}

}  // namespace vorn

template <>
struct fmt::formatter<vorn::KeychainError> : fmt::formatter<std::string_view> {
    auto format(vorn::KeychainError const& error, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(error.message(), ctx);
    }
};
