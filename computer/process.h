#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <string>
#include <system_error>
#include <vector>

namespace computer {

// A program to start: its absolute path and its arguments, each handed over as one argument, never
// through a shell. The child gets only the environment given here ("NAME=value" entries; none by
// default), so nothing of the writer's session (tokens included) reaches a tool that does not need it.
struct Command {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    // Empty: the child reads end of file at once. Piped: the parent writes through `input()`.
    enum class Input : std::uint8_t { Empty, Piped } input = Input::Empty;
    // Piped: read through `output()`. Discarded: to /dev/null.
    enum class Output : std::uint8_t { Piped, Discarded } output = Output::Piped;
    // Captured: read through `errors()`. Logged: each line goes to the log as it comes. File: to
    // `errors_file`, a descriptor the caller keeps and may close once the child is started.
    enum class Errors : std::uint8_t { Captured, Logged, File } errors = Errors::Captured;
    int errors_file = -1;
};

// How a child ended: its exit code, or the signal that stopped it.
struct ExitStatus {
    int code = 0;
    int signal = 0;
    bool success() const { return signal == 0 && code == 0; }
    bool operator==(ExitStatus const&) const = default;
};

// One child process. Dropping a child that has not been waited for kills it and reaps it, so no
// tool outlives the work that started it and no zombie is left.
class Process {
public:
    [[nodiscard]] static std::expected<Process, std::error_code> start(Command const& command);

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    // The ends the parent holds, or -1: the child's input (when piped), its output, its errors
    // (when captured), and the descriptor that becomes readable when it ends.
    int input() const;
    int output() const;
    int errors() const;
    int pidfd() const;

    // Closes the child's input, so that it reads end of file.
    void close_input();
    // Whether the child has ended, without waiting; an ended child is reaped.
    [[nodiscard]] std::expected<std::optional<ExitStatus>, std::error_code> try_wait();
    pid_t pid() const;
    // Blocks until the child ends and reaps it.
    [[nodiscard]] std::expected<ExitStatus, std::error_code> wait();
    // SIGKILL, then reap.
    void kill();

private:
    struct State;
    explicit Process(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// A finished process's status and both of its outputs, whole.
struct Finished {
    ExitStatus status;
    std::string output;
    std::string errors;
};

// Runs the command to its end, reading both outputs at once. At the time limit the child is killed
// and reaped and the error is `std::errc::timed_out`; a failure to start or to read is its system
// error. Blocks the calling thread.
[[nodiscard]] std::expected<Finished, std::error_code> output(Command const& command, std::chrono::nanoseconds limit);

// The child's standard error as a message: decoded with invalid bytes replaced, trimmed.
std::string complaint(Finished const& finished);

}  // namespace computer
