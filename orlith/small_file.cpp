// Reading a file that must stay small.

#include "orlith/small_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "orlith/system_error.h"

namespace orlith {

// Gathers the descriptor's bytes in chunks of at most 8192, retrying interrupted reads, and closes
// it before returning either the contents or the error.
util::Result<SmallFile> read_small_file(int fd, std::size_t limit)
{
    SmallFile file;
    char buffer[8192];
    while (file.bytes.size() <= limit) {
        // With a limit of 10 and 10 bytes held, one more is requested: getting it sets too_large,
        // getting none means an exact fit.
        ssize_t const got = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - file.bytes.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            auto error = last_system_error();
            ::close(fd);
            return std::unexpected(std::move(error));
        }
        if (got == 0) {
            break;
        }
        file.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    file.too_large = file.bytes.size() > limit;
    return file;
}

}  // namespace orlith
