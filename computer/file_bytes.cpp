// Reading a whole file, within a size.

#include "computer/file_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/utf8.h"

namespace computer {

std::expected<std::string, ComputerError> file_bytes(std::filesystem::path const& path)
{
    auto fail = [] { return std::unexpected(ComputerError::read_failed({errno, std::generic_category()})); };
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail();
    }
    struct stat about {};
    if (::fstat(fd, &about) != 0) {
        auto error = fail();
        ::close(fd);
        return error;
    }
    if (S_ISDIR(about.st_mode)) {
        ::close(fd);
        return std::unexpected(ComputerError::read_failed(std::make_error_code(std::errc::is_a_directory)));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(std::max<off_t>(about.st_size, 0)));
    char chunk[64 * 1024];
    for (;;) {
        auto const got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            auto error = fail();
            ::close(fd);
            return error;
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

std::expected<std::string, ComputerError> sized_bytes(std::filesystem::path const& path, std::uint64_t limit)
{
    std::error_code error;
    auto const size = std::filesystem::file_size(path, error);
    if (error) {
        return std::unexpected(ComputerError::read_failed(error));
    }
    if (size > limit) {
        return std::unexpected(ComputerError::too_large());
    }
    return file_bytes(path);
}

std::expected<std::string, ComputerError> sized_text(std::filesystem::path const& path, std::uint64_t limit)
{
    auto bytes = sized_bytes(path, limit);
    if (bytes && !util::utf8::is_valid(*bytes)) {
        return std::unexpected(ComputerError::read_failed(std::make_error_code(std::errc::illegal_byte_sequence)));
    }
    return bytes;
}

}  // namespace computer
