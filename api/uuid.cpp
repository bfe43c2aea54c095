// Making random version 4 UUIDs.

#include "api/uuid.h"

#include <array>

#include <fmt/format.h>
#include <cerrno>

#include <sys/random.h>

#include "util/fatal.h"

namespace api {

std::string new_uuid()
{
    std::array<unsigned char, 16> bytes{};
    // Straight from the kernel's entropy: an id must never repeat or be guessable, and there is no
    // second source worth falling back to.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t const got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            util::fatal("the system's random source failed");
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        fmt::format_to(std::back_inserter(text), "{:02x}", bytes[i]);
    }
    return text;
}

}  // namespace api
