// Printing every thread's stack when a test hangs.

#include "testing/log/hang_report.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace test_log {
namespace {

using Clock = std::chrono::steady_clock;

// The start of the running test as a count of the steady clock, and how many tests have started:
// a report is printed once per test.
std::atomic<Clock::rep> test_started{0};
std::atomic<long> tests_started{0};

class TestClock : public ::testing::EmptyTestEventListener {
    void OnTestStart(::testing::TestInfo const&) override
    {
        test_started = Clock::now().time_since_epoch().count();
        ++tests_started;
    }
};

void print_stacks(std::chrono::seconds after)
{
    std::string const pid = std::to_string(::getpid());
    std::fprintf(stderr, "\n*** the test is still running after %lld s; the stacks of its threads:\n",
                 static_cast<long long>(after.count()));
    std::fflush(stderr);
    pid_t const child = ::fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::execlp("gdb", "gdb", "-batch", "-nx", "-p", pid.c_str(), "-ex", "thread apply all bt 40", static_cast<char*>(nullptr));
        std::fprintf(stderr, "*** (no gdb on this machine to print them)\n");
        ::_exit(127);
    }
    if (child > 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

}  // namespace

void report_hang_if_asked()
{
    char const* asked = std::getenv("ORLITH_HANG_REPORT");
    int const seconds = asked ? std::atoi(asked) : 0;
    if (seconds <= 0) {
        return;
    }
    std::chrono::seconds const after{seconds};
    test_started = Clock::now().time_since_epoch().count();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestClock);
    // gdb, a child, attaches to this process: allowed where the kernel restricts tracing to
    // descendants or declared tracers.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    std::thread([after] {
        // The tests of the platform's signals block them in every thread and read them from a
        // descriptor; a thread that did not would take them with their default action.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        long reported = -1;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds{1});
            long const test = tests_started;
            Clock::time_point const started{Clock::duration{test_started.load()}};
            if (test != reported && Clock::now() - started >= after) {
                reported = test;
                print_stacks(after);
            }
        }
    }).detach();
}

}  // namespace test_log
