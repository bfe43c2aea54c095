// Two launches of the program, and the lock and endpoint between them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "../temporary_folder.h"
#include "orlith/instance/instance.h"
#include "orlith/instance/messages.h"
#include "process.h"

namespace {

using namespace std::chrono_literals;

std::string read_file(std::filesystem::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

std::string link(std::size_t ticket_length)
{
    return "orlith://auth/callback?ticket=" + std::string(ticket_length, 't');
}

// The messages of the log lines that the target "orlith" wrote, in order.
std::vector<std::string> logged(std::filesystem::path const& log)
{
    std::vector<std::string> lines;
    std::istringstream text(read_file(log));
    // A record reads "[time LEVEL orlith] message"; the first "]" closes the bracket.
    std::string_view const target = " orlith] ";
    for (std::string line; std::getline(text, line);) {
        auto const close = line.find(']');
        if (line.starts_with('[') && close != std::string::npos && close + 2 >= target.size() &&
            line.compare(close + 2 - target.size(), target.size(), target) == 0) {
            lines.push_back(line.substr(close + 2));
        }
    }
    return lines;
}

class TwoProcesses : public ::testing::Test {
protected:
    TemporaryFolder data;
    std::map<std::string, std::string> environment{
        {"ORLITH_DATA_DIR", data.path().string()},
        {"ORLITH_API_URL", "http://127.0.0.1:9/api/v1"},
        {"ORLITH_LOG", "info"},
        {"HOME", data.path().string()},
    };
    std::filesystem::path const folder =
        orlith::instance::instance_folder(data.path(), "app.orlith.desktop", "http://127.0.0.1:9/api/v1");

    std::filesystem::path log(std::string_view name) const { return data.path() / name; }

    // Starts an owner and waits until its endpoint is written.
    std::unique_ptr<Process> start_owner(std::string_view name, std::string const& previous_endpoint = "")
    {
        auto owner = std::make_unique<Process>(std::vector<std::string>{}, environment, log(name));
        EXPECT_TRUE(owner->started());
        auto const deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            auto const endpoint = read_file(folder / "endpoint.json");
            if (!endpoint.empty() && endpoint != previous_endpoint) {
                return owner;
            }
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "the owner wrote no endpoint";
        return owner;
    }

    std::optional<int> launch(std::vector<std::string> const& arguments, std::string_view name)
    {
        Process second(arguments, environment, log(name));
        return second.wait(10s);
    }
};

TEST_F(TwoProcesses, ASecondLaunchHandsItsLinksToTheFirstInOrderAndExits)
{
    auto owner = start_owner("owner.log");
    EXPECT_EQ(launch({link(3), "--flag", link(5), link(8)}, "second.log"), 0);
    EXPECT_EQ(launch({}, "third.log"), 0);
    owner->signal(SIGTERM);
    EXPECT_EQ(owner->wait(10s), 0);
    EXPECT_EQ(logged(log("owner.log")),
              (std::vector<std::string>{"Orlith is running", "the application was activated",
                                        fmt::format("a callback link arrived ({} bytes)", link(3).size()),
                                        fmt::format("a callback link arrived ({} bytes)", link(5).size()),
                                        fmt::format("a callback link arrived ({} bytes)", link(8).size()),
                                        "the application was activated", "Orlith is quitting"}));
    EXPECT_FALSE(std::filesystem::exists(folder / "endpoint.json"));
}

TEST_F(TwoProcesses, AStaleEndpointOfAKilledOwnerIsReplaced)
{
    auto killed = start_owner("killed.log");
    std::string const stale = read_file(folder / "endpoint.json");
    killed->signal(SIGKILL);
    EXPECT_EQ(killed->wait(10s), -SIGKILL);
    ASSERT_EQ(read_file(folder / "endpoint.json"), stale);

    auto owner = start_owner("owner.log", stale);
    EXPECT_EQ(launch({link(4)}, "second.log"), 0);
    owner->signal(SIGINT);
    EXPECT_EQ(owner->wait(10s), 0);
    auto const lines = logged(log("owner.log"));
    EXPECT_NE(std::ranges::find(lines, fmt::format("a callback link arrived ({} bytes)", link(4).size())), lines.end());
}

TEST_F(TwoProcesses, AnOwnerLaunchedWithMoreLinksThanTheQueueHoldsStillStarts)
{
    std::vector<std::string> links;
    for (std::size_t i = 1; i <= 17; ++i) {
        links.push_back(link(i));
    }
    Process owner(links, environment, log("owner.log"));
    auto const deadline = std::chrono::steady_clock::now() + 10s;
    while (read_file(folder / "endpoint.json").empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(launch({link(40)}, "second.log"), 0);
    owner.signal(SIGTERM);
    EXPECT_EQ(owner.wait(10s), 0);
    auto const lines = logged(log("owner.log"));
    ASSERT_EQ(lines.size(), 1 + 16 + 1 + 1u) << read_file(log("owner.log"));
    EXPECT_EQ(lines[1], fmt::format("a callback link arrived ({} bytes)", link(1).size()));
    EXPECT_EQ(lines[16], fmt::format("a callback link arrived ({} bytes)", link(16).size()));
    EXPECT_EQ(lines[17], fmt::format("a callback link arrived ({} bytes)", link(40).size()));
    EXPECT_NE(read_file(log("owner.log")).find("too many application callbacks arrived at startup; 1 of them were dropped"),
              std::string::npos);
}

TEST_F(TwoProcesses, ALaunchWhoseLinksWereAllRefusedTakesNoLock)
{
    EXPECT_EQ(launch({"brenvale://auth/callback?ticket=abc"}, "refused.log"), 0);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "instances"));
}

TEST_F(TwoProcesses, AFailedStartSaysWhyAndExitsWithOne)
{
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(data.path() / "elsewhere", folder / "instance.lock");
    EXPECT_EQ(launch({}, "symlink.log"), 1);
    EXPECT_NE(read_file(log("symlink.log")).find("Orlith could not start: the application instance path is a symbolic link"),
              std::string::npos)
        << read_file(log("symlink.log"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "elsewhere"));

    environment["ORLITH_VAEL_ENABLED"] = "1";
    EXPECT_EQ(launch({}, "settings.log"), 1);
    EXPECT_NE(read_file(log("settings.log")).find("Orlith could not start: ORLITH_VAEL_ENABLED must be true or false"),
              std::string::npos);
}

// The test holds the lock itself, as an owner that is still starting would.
class HeldLock : public TwoProcesses {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder);
        lock = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    }
    void TearDown() override { ::close(lock); }

    int lock = -1;
};

TEST_F(HeldLock, ALaunchWaitsForAnOwnerThatIsStillStarting)
{
    int const listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);

    Process second({link(6)}, environment, log("second.log"));
    std::this_thread::sleep_for(500ms);
    std::string const secret = "9b2f6c4a-1d3e-4f5a-8b7c-6d5e4f3a2b1c";
    std::ofstream(folder / "endpoint.json") << orlith::instance::Endpoint{ntohs(address.sin_port), secret}.to_json();

    auto [sender, receiver] = orlith::instance::activation_queue();
    int const connection = ::accept(listener, nullptr, nullptr);
    auto const served = orlith::instance::accept(connection, secret, sender, orlith::deep_link::Protocol::orlith);
    ::close(connection);
    ::close(listener);
    EXPECT_TRUE(served) << served.error().chain_text();
    EXPECT_EQ(second.wait(10s), 0);
    EXPECT_EQ(receiver.try_receive(), orlith::instance::Activation::open_url(link(6)));
}

TEST_F(HeldLock, ALaunchGivesUpOnAnOwnerThatNeverAnswers)
{
    // An endpoint left behind whose port no one listens on.
    std::ofstream(folder / "endpoint.json") << R"({"port":9,"secret":"9b2f6c4a-1d3e-4f5a-8b7c-6d5e4f3a2b1c"})";
    auto const started = std::chrono::steady_clock::now();
    EXPECT_EQ(launch({}, "second.log"), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_NE(read_file(log("second.log"))
                  .find("Orlith could not start: Orlith is already running but could not accept this launch; "
                        "try opening it again"),
              std::string::npos);
}

}  // namespace
