// Starting programs by argv, without a shell.

#include "vorn_linux/desktop_files/process.h"
#include "util/try.h"

#include <cerrno>
#include <cstring>

#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

// Starts child processes with posix_spawnp, handing on this process's environment, and collects
// their exit status with waitpid. Capturing output adds a pipe around the same spawn and wait
// steps: spawn, close our write end, read to the end, then wait. A started child has to be waited
// for once, either by `run_program` itself or by the caller of `spawn_program`.
extern char** environ;

namespace vorn_linux {

namespace {

// The pointers borrow the strings of `argv`, which must outlive them and stay unchanged. The null
// at the end tells the spawn call where the arguments stop.
std::vector<char*> argv_pointers(std::vector<std::string> const& argv)
{
    std::vector<char*> pointers;
    for (auto const& a : argv) {
        pointers.push_back(const_cast<char*>(a.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

util::Result<int> spawn_with(std::vector<std::string> const& argv, posix_spawn_file_actions_t const* actions)
{
    if (argv.empty()) {
        return util::fail("no program to run");
    }
    auto pointers = argv_pointers(argv);
    pid_t pid = -1;
    // The error is the return value, not errno.
    int error = posix_spawnp(&pid, argv[0].c_str(), actions, nullptr, pointers.data(), environ);
    if (error != 0) {
        return util::fail(fmt::format("starting {}: {}", argv[0], std::strerror(error)));
    }
    return int(pid);
}

}  // namespace

util::Result<int> spawn_program(std::vector<std::string> const& argv) { return spawn_with(argv, nullptr); }

util::Result<int> wait_program(int pid)
{
    int status = 0;
    // A signal handled in this process can interrupt the wait, which then simply starts again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return util::fail(fmt::format("waiting for process {}: {}", pid, std::strerror(errno)));
        }
    }
    // A child killed by a signal answers 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

util::Result<ProgramOutput> run_program(std::vector<std::string> const& argv)
{
    int pipe_fds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 makes as
    // its standard output stays open.
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return util::fail(fmt::format("making a pipe: {}", std::strerror(errno)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    auto pid = spawn_with(argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Must come before reading: while we hold a write end ourselves, the pipe never reports its
    // end.
    close(pipe_fds[1]);
    if (!pid) {
        close(pipe_fds[0]);
        return std::unexpected(pid.error());
    }
    ProgramOutput result;
    char buffer[4096];
    while (true) {
        // Read before waiting, because a child that fills the pipe blocks until someone empties it
        // and would not exit.
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, std::size_t(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipe_fds[0]);
    auto status = wait_program(*pid);
    ORLITH_TRY(status);
    result.status = *status;
    return result;
}

std::optional<std::filesystem::path> find_on_path(std::string_view name)
{
    char const* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        auto const end = folders.find(':');
        auto folder = folders.substr(0, end);
        folders.remove_prefix(end == std::string_view::npos ? folders.size() : end + 1);
        if (folder.empty()) {
            continue;
        }
        auto candidate = std::filesystem::path(folder) / name;
        struct stat info {};
        // Folders can carry the execute bit too, so only regular files count; `stat` follows
        // symbolic links to their target.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace vorn_linux
