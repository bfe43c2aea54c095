/*
 * Tests that need only an outcome go through output, which runs a child to its end or its time
 * limit and gives back the status with both streams. The others hold a Process themselves, to look
 * at the child while it runs or to wait for it. Whether a child is gone is asked of the kernel by
 * process id and not of Process, so the check doesn't rest on the code under test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <unistd.h>

#include "computer/process.h"
#include "util/log_capture.h"

// Children started by argv with nothing of ours: their outputs whole, their ends, and no child
// left running or unreaped once its caller is done with it.
namespace computer {
namespace {

using namespace std::chrono_literals;

Command shell(std::string script)
{
    return Command{.program = "/bin/sh", .arguments = {"-c", std::move(script)}};
}

// Signal 0 is not delivered and only asks whether the id exists. ESRCH is tested because kill also
// fails with EPERM for a process that is there but belongs to another user.
bool gone(pid_t pid)
{
    // A zombie still answers; only a reaped child is gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

TEST(Process, RunsToItsEndWithBothOutputsAndItsStatus)
{
    auto const finished = output(shell("printf 'out'; printf '  bad file \\n' >&2; exit 3"), 10s);
    ASSERT_TRUE(finished) << finished.error().message();
    EXPECT_EQ(finished->status, (ExitStatus{.code = 3, .signal = 0}));
    EXPECT_EQ(finished->output, "out");
    // The child wrote "  bad file \n"; complaint trims both ends.
    EXPECT_EQ(complaint(*finished), "bad file");

    // Larger than a pipe holds, on both streams at once.
    auto const large = output(shell("head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2"), 10s);
    // The shell keeps its output open while the second head fills the error pipe. Reading one
    // stream to its end before the other would therefore leave child and reader waiting for each
    // other.
    ASSERT_TRUE(large);
    EXPECT_EQ(large->output.size(), 300000u);
    EXPECT_EQ(large->errors.size(), 200000u);
    EXPECT_TRUE(large->status.success());

    // $$ is the shell's own id, so it ends by a signal and has no exit code of its own.
    auto const killed = output(shell("kill -9 $$"), 10s);
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->status.signal, SIGKILL);
    EXPECT_FALSE(killed->status.success());
}

TEST(Process, TheChildGetsNoEnvironmentNoInputAndNoShellWordSplitting)
{
    ::setenv("ORLITH_TEST_SECRET", "token", 1);
    // env prints the variables it was given, so empty output shows that not even the one set above
    // was passed on.
    auto const environment = output(Command{.program = "/usr/bin/env", .arguments = {}}, 10s);
    ASSERT_TRUE(environment);
    EXPECT_EQ(environment->output, "");

    // cat ends only when its input does. With an open input it would run into the limit and give
    // an error instead of an empty output.
    auto const input = output(Command{.program = "/bin/cat", .arguments = {}}, 10s);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->output, "");

    // No shell reads the argument, so ";" and "$(id)" come back as plain text.
    auto const argument = output(Command{.program = "/bin/echo", .arguments = {"a; rm -rf x $(id)"}}, 10s);
    ASSERT_TRUE(argument);
    EXPECT_EQ(argument->output, "a; rm -rf x $(id)\n");
}

TEST(Process, StartingFailsWithTheSystemError)
{
    // The failed start comes back as an error and not as a child that ended with some exit code.
    EXPECT_EQ(output(Command{.program = "/no/such/program", .arguments = {}}, 1s).error(),
              std::make_error_code(std::errc::no_such_file_or_directory));
    // A program is named by its absolute path, never searched for.
    EXPECT_EQ(output(Command{.program = "sh", .arguments = {}}, 1s).error(),
              std::make_error_code(std::errc::invalid_argument));
}

TEST(Process, AtTheTimeLimitTheChildIsKilledAndReaped)
{
    auto const folder = std::filesystem::temp_directory_path() / ("process-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto const pid_file = folder / "pid";
    // exec puts sleep in the shell's place under the same id, so the id in the file is that of the
    // process to be killed. Two seconds leave the shell time to write it.
    auto const result = output(shell("echo $$ > " + pid_file.native() + "; exec /bin/sleep 60"), 2s);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), std::make_error_code(std::errc::timed_out));
    pid_t pid = 0;
    std::ifstream(pid_file) >> pid;
    // An id of 0 must not reach gone, because kill takes 0 to mean the caller's own process group.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(gone(pid));
    std::filesystem::remove_all(folder);
}

// The child's process id, from its pidfd's entry.
pid_t pid_of(int pidfd)
{
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(pidfd));
    std::string key;
    pid_t found = 0;
    // Reads word by word: after "Pid:" the next word is the number. If the entry can't be opened
    // the loop doesn't run and 0 is returned, which the caller checks for.
    while (info >> key) {
        if (key == "Pid:") {
            info >> found;
        }
    }
    return found;
}

TEST(Process, DroppingARunningChildKillsAndReapsIt)
{
    pid_t pid = 0;
    {
        // The inner block ends the Process while the child still has most of its 60 seconds to
        // sleep, so only the destructor can have ended it.
        auto process = Process::start(Command{.program = "/bin/sleep", .arguments = {"60"}, .input = Command::Input::Piped});
        ASSERT_TRUE(process);
        EXPECT_GE(process->input(), 0);
        // Read while the Process lives, since the entry under /proc goes away with the descriptor.
        pid = pid_of(process->pidfd());
        ASSERT_GT(pid, 0);
        EXPECT_FALSE(gone(pid));
    }
    EXPECT_TRUE(gone(pid));
}

TEST(Process, LoggedErrorsGoToTheLogLineByLine)
{
    // Records captured earlier would otherwise be counted too.
    util::log::capture::clear();
    {
        auto process = Process::start(
            Command{.program = "/bin/sh", .arguments = {"-c", "echo one >&2; echo two >&2"}, .errors = Command::Errors::Logged});
        ASSERT_TRUE(process);
        // With Logged the stream goes to the log, so there is no descriptor for the caller to
        // read.
        EXPECT_EQ(process->errors(), -1);
        EXPECT_TRUE(process->wait()->success());
    }
    std::vector<std::string> lines;
    for (auto const& record : util::log::capture::records()) {
        // Keeps lines that other parts of the program log out of the comparison.
        if (record.target == "computer::process") {
            lines.push_back(record.message);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace computer
