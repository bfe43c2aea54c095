// The daemon's proxies, peers and end.

#include "computer/driver/daemon.h"

#include <filesystem>
#include <future>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace computer::driver {
namespace {

namespace fs = std::filesystem;

int connected(std::string const& path)
{
    int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the peer reads within two seconds, up to the first line feed or the end.
std::string reply_on(int fd)
{
    std::string got;
    char c = 0;
    pollfd ready{fd, POLLIN, 0};
    while (::poll(&ready, 1, 2000) == 1 && ::read(fd, &c, 1) == 1 && c != '\n') {
        got += c;
    }
    return got;
}

struct DaemonFixture : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("driver-daemon-" + std::to_string(::getpid()));
    std::string socket = (folder / "driver.sock").string();
    int input[2] = {-1, -1};
    std::future<int> ended;

    void SetUp() override
    {
        fs::create_directories(folder);
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
        Serving serving;
        serving.socket = socket;
        serving.answer = [](std::string_view line) -> std::optional<std::string> {
            if (line == "quiet") {
                return std::nullopt;
            }
            return "echo " + std::string(line);
        };
        serving.user = ::geteuid();
        serving.input = input[0];
        ended = std::async(std::launch::async, [serving] { return serve(serving); });
        for (int i = 0; i < 200 && !fs::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void TearDown() override
    {
        if (input[1] >= 0) {
            ::close(input[1]);
        }
        // The daemon ends with its input and takes its socket away as it goes: the folder is
        // removed once it has, not while it still unlinks in there.
        if (ended.valid()) {
            (void)ended.wait_for(std::chrono::seconds(5));
        }
        ::close(input[0]);
        fs::remove_all(folder);
    }
};

TEST_F(DaemonFixture, ServesOneProxyAtATimeAndEndsWithItsInput)
{
    ASSERT_TRUE(fs::is_socket(socket));
    // Only the socket itself: the name it was bound under is gone once it accepts.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    int const first = connected(socket);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::write(first, "quiet\nping\r\n", 12), 12);
    EXPECT_EQ(reply_on(first), "echo ping") << "a notification gets nothing, the next line its answer";

    // A second proxy waits until the first has gone.
    int const second = connected(socket);
    ASSERT_GE(second, 0);
    ASSERT_EQ(::write(second, "two\n", 4), 4);
    pollfd waiting{second, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 200), 0);
    ::close(first);
    EXPECT_EQ(reply_on(second), "echo two");
    ::close(second);

    ::close(input[1]);
    input[1] = -1;
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(ended.get(), 0);
    EXPECT_FALSE(fs::exists(socket)) << "the socket goes with the daemon";
}

TEST_F(DaemonFixture, RefusesAPeerOfAnotherUser)
{
    if (::geteuid() != 0) {
        GTEST_FAIL() << "another user's peer needs the test to run as root, to become that user";
    }
    // Loosened modes let the other user reach the socket, so only the daemon's own check stands.
    fs::permissions(folder, fs::perms::all);
    fs::permissions(socket, fs::perms::all);
    pid_t const child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        int const fd = connected(socket);
        if (fd < 0) {
            ::_exit(4);
        }
        // The daemon may have closed the connection before the line is written.
        if (::send(fd, "ping\n", 5, MSG_NOSIGNAL) != 5) {
            ::_exit(0);
        }
        ::_exit(reply_on(fd).empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered; 3 or 4: the test could not play the other user";

    int const own = connected(socket);
    ASSERT_EQ(::write(own, "mine\n", 5), 5);
    EXPECT_EQ(reply_on(own), "echo mine") << "the refused peer does not stop the daemon";
    ::close(own);
}

TEST(Daemon, EndsWhenTheDisplayGoes)
{
    auto const folder = fs::temp_directory_path() / ("driver-display-gone-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    int input[2] = {-1, -1};
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    Serving serving;
    serving.socket = (folder / "driver.sock").string();
    serving.answer = [](std::string_view) { return std::optional<std::string>(); };
    serving.on_watched = [] { return false; };
    serving.input = input[0];
    EXPECT_EQ(serve(serving), 1);
    EXPECT_TRUE(fs::is_empty(folder)) << "the socket is removed";
    ::close(input[0]);
    ::close(input[1]);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace computer::driver
