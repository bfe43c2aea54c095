// Saving a download whole into the chosen file.

#include "workspace/downloads/save.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "vorn/platform/platform.h"
#include "vorn_linux/xdg/xdg_dirs.h"

namespace workspace::downloads {

namespace {

std::filesystem::path home()
{
    // An unset HOME falls back to the root, so the result is still an absolute path.
    char const* value = std::getenv("HOME");
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path("/");
}

DownloadError write_error(int error) { return DownloadError::write(std::strerror(error)); }

}  // namespace

std::string DownloadError::display() const
{
    return fmt::format("{}{}", kind == Kind::Panel ? "the save panel failed: " : "the file could not be written: ", detail);
}

std::filesystem::path download_folder()
{
    return vorn_linux::xdg_user_dir("DOWNLOAD").value_or(home() / "Downloads");
}

std::expected<void, DownloadError> write_whole(std::filesystem::path const& path, std::string const& bytes)
{
    // Saving notes.txt makes the pattern .notes.txt.XXXXXX in the same folder. It has to be the
    // same folder because rename cannot move a file between file systems.
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp writes the name it picked over the X's, so from here on `temporary` names the real
    // file.
    int const fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return std::unexpected(write_error(errno));
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // One write may take fewer bytes than offered, so each round goes on from `written`. A
        // call interrupted by a signal is simply repeated.
        auto const n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Kept before the clean-up, since close and unlink may set errno themselves and hide
            // the real cause.
            int const error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return std::unexpected(write_error(error));
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed before the rename, so that the final name is not given to contents still
    // waiting to reach the disk. mkstemp creates the file for its owner alone; 0644 lets others
    // read it.
    if (::fsync(fd) != 0 || ::fchmod(fd, 0644) != 0) {
        int const error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return std::unexpected(write_error(error));
    }
    ::close(fd);
    // Replaces an existing file in one step: until then the old one stays intact, and any failure
    // before this point leaves it untouched.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int const error = errno;
        ::unlink(temporary.c_str());
        return std::unexpected(write_error(error));
    }
    return {};
}

vorn::Task<Saved> save(std::string name, std::string bytes, vorn::App& app)
{
    auto prompt = app.platform().prompt_for_new_path(download_folder(), std::move(name));
    auto const background = app.background_executor();
    return app.spawn([prompt = std::move(prompt), bytes = std::move(bytes),
                      background](vorn::AsyncApp) mutable -> vorn::Task<Saved> {
        auto answer = co_await std::move(prompt);
        // The answer has three layers: whether the panel answered at all, whether it failed, and
        // whether a path was chosen. Only the second is an error; the other two end as a cancelled
        // save.
        if (!answer) {
            // A panel that went away without answering was dismissed.
            co_return std::nullopt;
        }
        if (!*answer) {
            co_return std::unexpected(DownloadError::panel(answer->error().chain_text()));
        }
        auto chosen = std::move(**answer);
        if (!chosen) {
            co_return std::nullopt;
        }
        // The writing and flushing block, so they run on the background executor while this task
        // waits for the result.
        auto writing = background.spawn([path = *chosen, bytes = std::move(bytes)]() -> vorn::Task<std::expected<void, DownloadError>> {
            co_return write_whole(path, bytes);
        });
        auto written = co_await std::move(writing);
        if (!written) {
            co_return std::unexpected(std::move(written.error()));
        }
        co_return std::move(chosen);
    });
}

}  // namespace workspace::downloads
