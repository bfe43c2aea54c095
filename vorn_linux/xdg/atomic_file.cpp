// Whole-file writes no reader sees half done, and reading files whole.

#include "vorn_linux/xdg/atomic_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "util/try.h"

namespace vorn_linux {
namespace {

// Writes a file whole by filling a temporary one in the same folder, flushing it, and then giving
// it the target's name in one step; it also reads files whole up to a size limit. Replacing
// renames over the target, while creating makes a hard link, which fails if the name is taken. The
// temporary file's object cleans up on every return, so the order matters: write, then name, then
// flush the folder. Failures come back as errors with the system's message.
util::Error system_error(std::string_view doing, std::filesystem::path const& path, int error)
{
    return util::Error(fmt::format("{} {}: {}", doing, path.string(), std::strerror(error)));
}

// Closes the descriptor, and unless kept, removes the temporary file it was written through.
class TemporaryFile {
public:
    // The only way to get an instance, so callers never hold one without an open file.
    static util::Result<TemporaryFile> beside(std::filesystem::path const& target)
    {
        TemporaryFile file;
        // The same folder means the same file system, which both rename and link need. mkostemp
        // writes the chosen name over the six X's in place, so path_ then holds the real name.
        file.path_ = target.string() + ".XXXXXX";
        file.fd_ = mkostemp(file.path_.data(), O_CLOEXEC);
        if (file.fd_ < 0) {
            return std::unexpected(system_error("creating a file beside", target, errno));
        }
        return file;
    }
    // Returning the object inside a Result moves it; setting the source's descriptor to -1 keeps
    // its destructor from closing the file still in use.
    TemporaryFile(TemporaryFile&& other) noexcept
        : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), kept_(other.kept_)
    {
    }
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
        if (!kept_ && !path_.empty()) {
            unlink(path_.c_str());
        }
    }

    // Writes everything and waits until it is on the disk.
    util::Result<void> write(std::string_view contents, mode_t mode)
    {
        while (!contents.empty()) {
            ssize_t n = ::write(fd_, contents.data(), contents.size());
            // Interrupted by a signal before anything was written: try again.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return std::unexpected(system_error("writing", path_, errno));
            }
            // A write may take only part: if 4 of 10 bytes go out, the loop continues with the
            // other 6.
            contents.remove_prefix(std::size_t(n));
        }
        // mkostemp creates the file for its owner only. fchmod sets the requested mode exactly,
        // without the process's umask.
        if (fchmod(fd_, mode) != 0) {
            return std::unexpected(system_error("setting the mode of", path_, errno));
        }
        // Must come before the file gets its final name, or a crash could leave that name on
        // contents that never reached the disk.
        if (fsync(fd_) != 0) {
            return std::unexpected(system_error("flushing", path_, errno));
        }
        // The descriptor is given up before the result is known, so the destructor doesn't close
        // it a second time even if this close fails.
        if (close(std::exchange(fd_, -1)) != 0) {
            return std::unexpected(system_error("closing", path_, errno));
        }
        return {};
    }

    std::string const& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    TemporaryFile() = default;

    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// The rename itself reaches the disk only when the folder is flushed.
void sync_folder(std::filesystem::path const& target)
{
    auto folder = target.parent_path();
    // A bare name such as "notes.txt" has no parent path, so the current folder is flushed.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is passed over: the file already has its new name, and reporting an error would
    // suggest that it hadn't changed.
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

}  // namespace

util::Result<void> replace_file(std::filesystem::path const& target, std::string_view contents, mode_t mode)
{
    auto temporary = TemporaryFile::beside(target);
    ORLITH_TRY(temporary);
    auto written = temporary->write(contents, mode);
    ORLITH_TRY(written);
    // The rename swaps the name in one step, so a reader opening the target gets either the old
    // file or the new one.
    if (rename(temporary->path().c_str(), target.c_str()) != 0) {
        return std::unexpected(system_error("replacing", target, errno));
    }
    // The temporary name is gone after the rename, so the destructor must not try to unlink it.
    temporary->keep();
    sync_folder(target);
    return {};
}

util::Result<bool> create_file(std::filesystem::path const& target, std::string_view contents, mode_t mode)
{
    auto temporary = TemporaryFile::beside(target);
    ORLITH_TRY(temporary);
    auto written = temporary->write(contents, mode);
    ORLITH_TRY(written);
    // A link never replaces an existing name, so a file another writer made meanwhile stays.
    if (link(temporary->path().c_str(), target.c_str()) != 0) {
        // A taken name is an ordinary outcome, told apart from failure by false; the destructor
        // removes the unused temporary file.
        if (errno == EEXIST) {
            return false;
        }
        return std::unexpected(system_error("creating", target, errno));
    }
    // There is no keep() here: the link gave the file a second name, and the destructor removes
    // only the temporary one.
    sync_folder(target);
    return true;
}

util::Result<std::string> read_all(int fd, std::size_t limit)
{
    std::string contents;
    char buffer[65536];
    for (off_t offset = 0;;) {
        // Reads by offset from the start, wherever the descriptor's own position is, and leaves
        // that position alone. The descriptor must therefore be seekable; a pipe would fail.
        ssize_t n = pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return util::fail(fmt::format("reading: {}", std::strerror(errno)));
        }
        if (n == 0) {
            return contents;
        }
        // Checked before appending, and the limit itself is allowed: with a limit of 100 and 80
        // bytes held, 20 more pass and 21 fail.
        if (contents.size() + std::size_t(n) > limit) {
            return util::fail(fmt::format("larger than {} bytes", limit));
        }
        contents.append(buffer, std::size_t(n));
        offset += n;
    }
}

util::Result<std::optional<std::string>> read_file(std::filesystem::path const& path, std::size_t limit)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an empty optional, not an error, which also sets it apart from an
        // existing file with no contents.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return std::unexpected(system_error("opening", path, errno));
    }
    auto contents = read_all(fd, limit);
    // Closed before the result is looked at, so both outcomes release it; read_all leaves the
    // descriptor open for its caller.
    close(fd);
    if (!contents) {
        return std::unexpected(std::move(contents.error()).context(path.string()));
    }
    return std::move(*contents);
}

}  // namespace vorn_linux
