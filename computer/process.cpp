// Starting a program without a shell and reading its output.

#include "computer/process.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "util/log.h"
#include "util/utf8.h"

namespace computer {

namespace {

// Starts a child by absolute path with posix_spawn and follows it through a pidfd, which can be
// both polled and waited on. Process::start opens the pipes, spawns, and moves the parent's ends
// into a State, whose destructor kills, reaps and closes whatever is left. When standard error is
// logged, a thread owned by State reads it and is joined there. The free function output() builds
// on this: it drains both pipes under one deadline, then waits for the exit, and its early returns
// rely on Process to clean up.
constexpr std::string_view target = "computer::process";

std::error_code last_error() { return {errno, std::generic_category()}; }

// Resets the descriptor to -1 so that a second call does nothing; a number closed twice could by
// then belong to another open file.
void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Owns both ends until start() closes them or takes them over, so an early return releases
// whatever was already opened. An end at -1 is not held.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe()
    {
        close_fd(read);
        close_fd(write);
    }
    std::error_code open()
    {
        std::array<int, 2> ends{};
        // Close-on-exec keeps these ends out of other programs being started at the same time. The
        // child still gets its own, because the copies dup2 makes do not carry the flag.
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            return last_error();
        }
        read = ends[0];
        write = ends[1];
        return {};
    }
};

// An exit with code 3 gives {3, 0}; a death by SIGKILL gives {-1, 9}, because si_status holds an
// exit code only when si_code is CLD_EXITED.
ExitStatus status_of(siginfo_t const& info)
{
    if (info.si_code == CLD_EXITED) {
        return {.code = info.si_status, .signal = 0};
    }
    return {.code = -1, .signal = info.si_status};
}

// Lines of a child's standard error go to the log until it closes, or until the stop end is
// written: a grandchild may hold the pipe open long after the child is gone.
void log_lines(int errors, int stop)
{
    std::string pending;
    std::array<char, 4096> chunk{};
    for (;;) {
        std::array<pollfd, 2> fds{{{errors, POLLIN, 0}, {stop, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // What the child wrote before it ended is read first; the stop only ends a wait for more.
        if (fds[0].revents == 0) {
            break;
        }
        // A hang-up also sets revents, so this read either returns what is still buffered or gives
        // 0 at end of file, which ends the loop.
        auto const got = ::read(errors, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        // One read can bring several lines or part of one: "a\nb" logs "a" and keeps "b" until its
        // line end arrives or the loop is over.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            util::log::info(target, "{}", util::utf8::lossy(std::string_view(pending).substr(0, end)));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty()) {
        util::log::info(target, "{}", util::utf8::lossy(pending));
    }
}

}  // namespace

// What the parent holds for one child, with -1 for a descriptor it does not have. `errors` stays
// -1 for a logged child, since the logger thread owns and closes that end. `reaped` must be set as
// soon as the child has been collected, or the destructor would signal and wait for it again.
struct Process::State {
    pid_t pid = -1;
    int pidfd = -1;
    int input = -1;
    int output = -1;
    int errors = -1;
    bool reaped = false;
    int stop_logging = -1;
    std::thread logger;

    // The order matters: the child is ended first, then the logger is told to stop and joined, and
    // only then is stop_logging closed, because the logger polls it until it returns.
    ~State()
    {
        if (!reaped && pidfd >= 0) {
            ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
            siginfo_t info{};
            while (::waitid(P_PIDFD, static_cast<id_t>(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
            }
        }
        if (logger.joinable()) {
            std::uint64_t const stop = 1;
            (void)!::write(stop_logging, &stop, sizeof stop);
            logger.join();
        }
        close_fd(stop_logging);
        close_fd(pidfd);
        close_fd(input);
        close_fd(output);
        close_fd(errors);
    }
};

Process::Process(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moved-from object is left with a null state_, so none of its accessors may be called
// afterwards.
Process::Process(Process&& other) noexcept = default;
// Assigning over a Process destroys its old State, which kills a child that was still running
// there.
Process& Process::operator=(Process&& other) noexcept = default;
Process::~Process() = default;

int Process::input() const { return state_->input; }
int Process::output() const { return state_->output; }
int Process::errors() const { return state_->errors; }
int Process::pidfd() const { return state_->pidfd; }

void Process::close_input() { close_fd(state_->input); }

// A signal arriving in this thread only restarts the wait. Success marks the child reaped, which
// keeps kill() and the destructor away from it.
std::expected<ExitStatus, std::error_code> Process::wait()
{
    siginfo_t info{};
    while (::waitid(P_PIDFD, static_cast<id_t>(state_->pidfd), &info, WEXITED) != 0) {
        if (errno != EINTR) {
            return std::unexpected(last_error());
        }
    }
    state_->reaped = true;
    return status_of(info);
}

std::expected<std::optional<ExitStatus>, std::error_code> Process::try_wait()
{
    // The status can be collected once only; asking again gets the error the system uses for a
    // child that no longer exists.
    if (state_->reaped) {
        return std::unexpected(std::make_error_code(std::errc::no_child_process));
    }
    siginfo_t info{};
    while (::waitid(P_PIDFD, static_cast<id_t>(state_->pidfd), &info, WEXITED | WNOHANG) != 0) {
        if (errno != EINTR) {
            return std::unexpected(last_error());
        }
    }
    // WNOHANG leaves the pid zero while the child runs.
    if (info.si_pid == 0) {
        return std::nullopt;
    }
    state_->reaped = true;
    return status_of(info);
}

pid_t Process::pid() const { return state_->pid; }

// Does nothing for a child already reaped. Otherwise the wait() after the signal collects it, and
// its status is dropped.
void Process::kill()
{
    if (!state_->reaped) {
        ::syscall(SYS_pidfd_send_signal, state_->pidfd, SIGKILL, nullptr, 0);
        (void)wait();
    }
}

std::expected<Process, std::error_code> Process::start(Command const& command)
{
    // posix_spawn does not search PATH, so a relative path would depend on the current directory.
    if (!command.program.is_absolute()) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    bool const to_file = command.errors == Command::Errors::File;
    if (to_file && command.errors_file < 0) {
        return std::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    }
    bool const piped_output = command.output == Command::Output::Piped;
    // Only the streams that need a pipe open one; the others stay at -1, where the later closes
    // and swaps have no effect.
    Pipe input, output, errors;
    if (piped_output) {
        if (auto error = output.open()) {
            return std::unexpected(error);
        }
    }
    if (!to_file) {
        if (auto error = errors.open()) {
            return std::unexpected(error);
        }
    }
    if (command.input == Command::Input::Piped) {
        if (auto error = input.open()) {
            return std::unexpected(error);
        }
    }

    // The child carries these actions out in the order they are added. The dup2 calls must
    // therefore come before the closefrom, which closes the descriptors they copy from.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (command.input == Command::Input::Piped) {
        posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (piped_output) {
        posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, to_file ? command.errors_file : errors.write, STDERR_FILENO);
    // Descriptors opened elsewhere in the program without close-on-exec stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // The child starts with no blocked signals and default dispositions, whatever this thread has.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // Both arrays only point into `program` and `command`, so those strings must stay alive and
    // unchanged until posix_spawn returns. The null at the end of each marks where it stops.
    std::vector<char*> argv;
    std::string const program = command.program.native();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (auto const& argument : command.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (auto const& entry : command.environment) {
        environment.push_back(const_cast<char*>(entry.c_str()));
    }
    environment.push_back(nullptr);

    pid_t pid = -1;
    int const spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        return std::unexpected(std::error_code(spawned, std::generic_category()));
    }

    auto state = std::make_unique<State>();
    state->pid = pid;
    // The child is not reaped yet, so its id cannot have been reused.
    state->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // Without a pidfd State can neither signal nor wait for the child, so it is ended here by its
    // pid. The error is saved first because the calls below may change errno.
    if (state->pidfd < 0) {
        auto const error = last_error();
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        state->reaped = true;
        return std::unexpected(error);
    }
    // The parent drops its copies of the child's ends. If it kept output.write open, reading the
    // child's output would never reach end of file.
    close_fd(output.write);
    close_fd(errors.write);
    close_fd(input.read);
    // Swapping leaves -1 in the Pipe, so its destructor does not close the end State now owns.
    std::swap(state->output, output.read);
    std::swap(state->input, input.write);
    if (command.errors == Command::Errors::Logged) {
        // An eventfd, not a pipe: writing to it after the logger is gone raises no SIGPIPE.
        state->stop_logging = ::eventfd(0, EFD_CLOEXEC);
        // Returning here destroys `state`, which kills and reaps the child that is already
        // running.
        if (state->stop_logging < 0) {
            return std::unexpected(last_error());
        }
        state->logger = std::thread([from = std::exchange(errors.read, -1), until = state->stop_logging] {
            log_lines(from, until);
            ::close(from);
        });
    } else {
        std::swap(state->errors, errors.read);
    }
    return Process(std::move(state));
}

// Both pipes are polled together: if they were read one after the other, a child blocked on a full
// error pipe might never finish its output. The caller's output and error modes are replaced in a
// copy of the command.
std::expected<Finished, std::error_code> output(Command const& command, std::chrono::nanoseconds limit)
{
    Command captured = command;
    captured.output = Command::Output::Piped;
    captured.errors = Command::Errors::Captured;
    auto process = Process::start(captured);
    if (!process) {
        return std::unexpected(process.error());
    }
    // Nothing is written to the child here, so a piped input is closed at once; otherwise a child
    // reading it could wait until the time limit.
    process->close_input();
    auto const deadline = std::chrono::steady_clock::now() + limit;
    Finished finished;
    std::array<pollfd, 2> streams{{{process->output(), POLLIN, 0}, {process->errors(), POLLIN, 0}}};
    std::array<std::string*, 2> into{&finished.output, &finished.errors};
    std::array<char, 64 * 1024> chunk{};
    int open = 2;
    while (open > 0) {
        // Rounded up so that a remaining 0.4 ms counts as 1 ms; truncating would make it 0 and
        // report a timeout early.
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            process->kill();
            return std::unexpected(std::make_error_code(std::errc::timed_out));
        }
        // The cap keeps the value within poll's int. With a limit of 90 s, the first wait ends
        // after 60 s at the latest and the loop works out the rest.
        int const ready = ::poll(streams.data(), streams.size(), static_cast<int>(std::min<long>(left.count(), 60'000)));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_error());
        }
        for (std::size_t i = 0; i < streams.size(); ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) {
                continue;
            }
            auto const got = ::read(streams[i].fd, chunk.data(), chunk.size());
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN) {
                    continue;
                }
                return std::unexpected(last_error());
            }
            if (got == 0) {
                // poll ignores an entry with a negative descriptor and reports no events for it,
                // so a finished stream needs no further handling.
                streams[i].fd = -1;
                --open;
            } else {
                into[i]->append(chunk.data(), static_cast<std::size_t>(got));
            }
        }
    }
    // Both outputs are closed; the child may still be running (it closed them itself).
    pollfd ended{process->pidfd(), POLLIN, 0};
    // Polling the pidfd keeps the deadline in force, which a direct call to wait() would not. The
    // wait() after the loop then finds a child that has already ended.
    for (;;) {
        auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            process->kill();
            return std::unexpected(std::make_error_code(std::errc::timed_out));
        }
        int const ready = ::poll(&ended, 1, static_cast<int>(std::min<long>(left.count(), 60'000)));
        if (ready > 0) {
            break;
        }
        if (ready < 0 && errno != EINTR) {
            return std::unexpected(last_error());
        }
    }
    auto status = process->wait();
    if (!status) {
        return std::unexpected(status.error());
    }
    finished.status = *status;
    return finished;
}

std::string complaint(Finished const& finished)
{
    std::string text = util::utf8::lossy(finished.errors);
    auto const first = text.find_first_not_of(" \t\n\r\f\v");
    // Nothing but white space gives an empty string, so a caller can test for a silent failure.
    if (first == std::string::npos) {
        return {};
    }
    auto const last = text.find_last_not_of(" \t\n\r\f\v");
    return text.substr(first, last - first + 1);
}

}  // namespace computer
