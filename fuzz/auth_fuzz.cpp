// What the identity service and the keychain hand the account session: refusal bodies, lifetimes
// and the stored session's bytes. None may crash or hang; a stored session that reads must write
// back to bytes that read as the same session.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "auth/error.h"
#include "auth/password_policy.h"
#include "auth/reads.h"
#include "auth/session.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    (void)auth::refusal(text).message();

    if (auto stored = auth::StoredSession::from_bytes(text)) {
        auto again = auth::StoredSession::from_bytes(stored->to_bytes());
        if (!again || *again != *stored) {
            std::abort();
        }
    }
    (void)api::json::read_reply<auth::Seconds>(text);

    auth::PasswordPolicy policy;
    policy.custom_strength_options = {std::nullopt, 64, true, true, true, true};
    policy.allowed_non_alphanumeric_characters = {"!", "\u00e9", "ab", ""};
    (void)policy.unmet(text);
    return 0;
}
