#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "vorn/credentials/credentials.h"

// The credential store of the Linux desktop: the Secret Service (GNOME Keyring, KWallet) through
// libsecret. When no Secret Service answers, items are kept in memory for this run only and a
// warning says so once; nothing is ever written to a file of ours.
namespace vorn_linux {

class SecretServiceCredentials final : public vorn::CredentialStore {
public:
    SecretServiceCredentials();
    ~SecretServiceCredentials() override;

    [[nodiscard]] vorn::KeychainResult<std::optional<vorn::Credential>> read(std::string_view server) override;
    [[nodiscard]] vorn::KeychainResult<void> write(std::string_view server, std::string_view account,
                                     std::span<std::uint8_t const> secret) override;
    [[nodiscard]] vorn::KeychainResult<void> remove(std::string_view server) override;

    // True once a Secret Service answered; false when the items live in memory. Decided at the
    // first operation.
    bool connected();

    struct Service;

private:
    // The Secret Service, or none (the memory fallback serves then).
    Service* service();

    std::mutex mutex_;
    bool decided_ = false;
    std::unique_ptr<Service> service_;
    vorn::MemoryCredentials memory_;
};

}  // namespace vorn_linux
