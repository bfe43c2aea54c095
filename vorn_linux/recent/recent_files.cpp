// Adding a file to the desktop's recently-used list on disk.

#include "vorn_linux/recent/recent_files.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "util/try.h"
#include "util/utf8.h"
#include "vorn_linux/xdg/atomic_file.h"
#include "vorn_linux/xdg/xdg_dirs.h"
#include "vorn_linux/recent/recent_list.h"

namespace vorn_linux {
namespace {

using namespace std::chrono_literals;

// A list of a thousand entries is well under a megabyte; one far larger is not a list to rewrite.
constexpr std::size_t largest_list = 32u << 20;
// How long other writers may keep us from the list before we give up on this entry. It bounds
// every round together: a round ends whenever the list we locked was replaced meanwhile, and
// writers polling for the lock take no turns, so a busy one can lose many rounds in a row.
constexpr auto lock_patience = 5s;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor const&) = delete;
    Descriptor& operator=(Descriptor const&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

util::Error system_error(std::string_view doing, std::filesystem::path const& path, int error)
{
    return util::Error(fmt::format("{} {}: {}", doing, path.string(), std::strerror(error)));
}

// Open file description locks: held per open file rather than per process, so two threads of
// ours exclude each other too, and they conflict with the POSIX locks of other programs.
util::Result<void> lock(int fd, std::filesystem::path const& list, std::chrono::steady_clock::time_point deadline)
{
    struct flock request {};
    request.l_type = F_WRLCK;
    request.l_whence = SEEK_SET;
    while (fcntl(fd, F_OFD_SETLK, &request) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            return std::unexpected(system_error("locking", list, errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return util::fail(fmt::format("another program has held the lock on {} for too long", list.string()));
        }
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

// Whether the descriptor still reads the file at the path: a writer that held the lock before us
// may have renamed a new list over the one we opened.
bool still_the_list(int fd, std::filesystem::path const& list)
{
    struct stat opened {}, named {};
    return fstat(fd, &opened) == 0 && stat(list.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// The writer may keep the list elsewhere behind a symbolic link; the file it names is the list.
util::Result<std::filesystem::path> list_file(std::filesystem::path const& list)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(list, error)) {
        return list;
    }
    auto target = std::filesystem::canonical(list, error);
    if (error) {
        return util::fail(fmt::format("following {}: {}", list.string(), error.message()));
    }
    return target;
}

util::Result<bool> create_list(std::filesystem::path const& list, RecentUse const& use)
{
    auto text = add_to_recent_list(std::nullopt, use);
    ORLITH_TRY(text);
    std::error_code error;
    std::filesystem::create_directories(list.parent_path(), error);
    if (error) {
        return util::fail(fmt::format("creating {}: {}", list.parent_path().string(), error.message()));
    }
    // The list tells what the writer opens: only they may read it.
    return create_file(list, *text, 0600);
}

}  // namespace

util::Result<bool> add_to_recent_files(std::filesystem::path const& path, RecentApplication const& application,
                                       std::chrono::system_clock::time_point when)
{
    std::error_code error;
    if (!util::utf8::is_valid(path.native()) || !path.is_absolute() || !std::filesystem::exists(path, error)) {
        return false;
    }
    auto data = xdg_data_home();
    ORLITH_TRY(data);
    auto list = list_file(*data / "recently-used.xbel");
    ORLITH_TRY(list);
    RecentUse const use{path, recent_mime_type(path), application.name, application.executable, when};

    auto const deadline = std::chrono::steady_clock::now() + lock_patience;
    while (std::chrono::steady_clock::now() < deadline) {
        Descriptor fd(open(list->c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 && errno == ENOENT) {
            auto created = create_list(*list, use);
            ORLITH_TRY(created);
            if (*created) {
                return true;
            }
            continue;  // another writer made the list first: add to theirs
        }
        if (fd.get() < 0) {
            return std::unexpected(system_error("opening", *list, errno));
        }
        struct stat info {};
        if (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return util::fail(fmt::format("{} is not a regular file; it is left as it is", list->string()));
        }
        auto locked = lock(fd.get(), *list, deadline);
        ORLITH_TRY(locked);
        if (!still_the_list(fd.get(), *list)) {
            continue;
        }
        auto contents = read_all(fd.get(), largest_list);
        if (!contents) {
            return std::unexpected(std::move(contents.error()).context(list->string()));
        }
        auto text = add_to_recent_list(*contents, use);
        if (!text) {
            return std::unexpected(std::move(text.error()).context(list->string()));
        }
        auto replaced = replace_file(*list, *text, info.st_mode & 07777);
        ORLITH_TRY(replaced);
        return true;
    }
    return util::fail(fmt::format("{} kept changing while we waited to add to it", list->string()));
}

std::string recent_mime_type(std::filesystem::path const& path)
{
    auto extension = path.extension().string();
    for (auto& c : extension) {
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    static constexpr std::pair<std::string_view, std::string_view> types[] = {
        {".md", "text/markdown"},
        {".markdown", "text/markdown"},
        {".txt", "text/plain"},
        {".json", "application/json"},
        {".pdf", "application/pdf"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".odt", "application/vnd.oasis.opendocument.text"},
    };
    for (auto const& [suffix, type] : types) {
        if (extension == suffix) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

}  // namespace vorn_linux
