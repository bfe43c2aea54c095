#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "auth/session.h"
#include "util/error.h"

// Turns the platform's read of the session's keychain item back into a stored session. The item's
// account attribute is never read: the data says whose session it is.
namespace auth {

util::Result<std::optional<StoredSession>> load_kept_session(util::Result<std::optional<std::vector<std::uint8_t>>> read);

}  // namespace auth
