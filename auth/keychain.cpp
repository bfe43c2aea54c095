// Reading a stored session back from the platform's keychain item.

#include "auth/keychain.h"

namespace auth {

// Sorts a keychain read into three outcomes: a failed read or undecodable data is an error with
// its own context, a missing item is a success holding nothing, and readable bytes become the
// stored session.
util::Result<std::optional<StoredSession>> load_kept_session(util::Result<std::optional<std::vector<std::uint8_t>>> read)
{
    if (!read) {
        return std::unexpected(std::move(read.error()).context("the keychain could not be read"));
    }
    if (!*read) {
        return std::optional<StoredSession>();
    }
    auto const& data = **read;
    auto stored = StoredSession::from_bytes(std::string_view(reinterpret_cast<char const*>(data.data()), data.size()));
    if (!stored) {
        return std::unexpected(util::Error(std::move(stored.error().message)).context("the stored session is unreadable"));
    }
    return std::optional<StoredSession>(std::move(*stored));
}

}  // namespace auth
