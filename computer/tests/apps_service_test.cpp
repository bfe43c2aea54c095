// The driver service against the driver's double (testing/driver): what it writes, what it makes of
// each answer, which failures drop the driver, and that nothing is left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include <nlohmann/json.hpp>

#include "computer/apps/apps.h"
#include "computer/apps/connection.h"
#include "computer/tests/folder.h"

namespace computer::apps {
namespace {

using namespace std::chrono_literals;

std::string driver_file_text(std::filesystem::path const& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> driver_file_lines(std::filesystem::path const& path)
{
    std::vector<std::string> lines;
    std::istringstream in(driver_file_text(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// No process of that id is left, running or unreaped.
bool driver_process_gone(pid_t pid)
{
    for (int i = 0; i < 200; ++i) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The endpoint folders this process has made and not removed.
std::vector<std::filesystem::path> driver_endpoints_left()
{
    std::vector<std::filesystem::path> left;
    auto const prefix = "orlith-cua-" + std::to_string(::getpid()) + "-";
    auto folders = std::vector{std::filesystem::temp_directory_path(), std::filesystem::path("/tmp")};
    if (std::filesystem::equivalent(folders[0], folders[1])) {
        folders.pop_back();
    }
    for (auto const& folder : folders) {
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().native().starts_with(prefix)) {
                left.push_back(entry.path());
            }
        }
    }
    return left;
}

class DriverService : public ::testing::Test {
protected:
    // A driver's thread removes its endpoint folder once the test's last handle is gone, after it
    // has reaped the processes; on a loaded machine that can outlast the test, and the next test,
    // which counts the folders of this process, would count the one before it too.
    void TearDown() override
    {
        for (int i = 0; i < 300 && !driver_endpoints_left().empty(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
    }

    Driver driver() const
    {
        Driver driver{.path = std::filesystem::absolute(CUA_DRIVER_DOUBLE), .home = home()};
        driver.bundle_id = "orlith-test";
        driver.timings.endpoint_poll = 10ms;
        // Limits a loaded machine meets: a sanitized double can take over a second to start, or to
        // write the 64 MiB line of the endless answer. Only the rows that wait them out pay them.
        driver.timings.endpoint_limit = 3s;
        driver.timings.answer_limit = 3s;
        driver.timings.now = [this] {
            std::lock_guard lock(clock_mutex_);
            return clock_;
        };
        driver.timings.permissions = [this] {
            std::lock_guard lock(clock_mutex_);
            return granted_;
        };
        return driver;
    }
    std::filesystem::path home() const { return folder_.path() / "home"; }
    void script(std::string const& name, std::string const& text) const { folder_.write("home/answers/" + name, text); }
    void later(std::chrono::seconds by)
    {
        std::lock_guard lock(clock_mutex_);
        clock_ += by;
    }
    void grant(permissions::Granted granted)
    {
        std::lock_guard lock(clock_mutex_);
        granted_ = granted;
    }
    std::vector<std::string> lines() const { return driver_file_lines(home() / "lines"); }
    std::vector<pid_t> daemons() const
    {
        std::vector<pid_t> pids;
        for (auto const& line : driver_file_lines(home() / "daemons")) {
            pids.push_back(std::stoi(line));
        }
        return pids;
    }
    static Arguments object(std::string_view text) { return Arguments(text); }

    fixtures::Folder folder_;
    mutable std::mutex clock_mutex_;
    std::chrono::steady_clock::time_point clock_{};
    permissions::Granted granted_;
};

TEST_F(DriverService, TheFirstCallOpensTheDriverAndItsSession)
{
    {
        ::setenv("lc_all", "C", 1);
        ::setenv("ORLITH_API_URL", "http://127.0.0.1:1", 1);
        auto apps = Apps::start(driver());
        ASSERT_TRUE(apps);
        auto const said = apps->call("list_apps", object(R"({"b":1})"));
        ASSERT_TRUE(said) << said.error().text();
        EXPECT_EQ(said->text, "did list_apps");
        EXPECT_EQ(said->structured, R"({"tool":"list_apps"})");
        ::unsetenv("lc_all");
        ::unsetenv("ORLITH_API_URL");

        EXPECT_EQ(lines(), (std::vector<std::string>{
                               R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"Orlith","version":"0.2.0"}}})",
                               R"({"jsonrpc":"2.0","method":"notifications/initialized","params":{}})",
                               R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"start_session","arguments":{"session":"vael"}}})",
                               R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"set_agent_cursor_enabled","arguments":{"session":"vael","enabled":false}}})",
                               R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"list_apps","arguments":{"b":1,"session":"vael"}}})",
                           }));
        auto const serve = driver_file_lines(home() / "serve.argv");
        ASSERT_EQ(serve.size(), 10u);
        EXPECT_EQ(serve[7], "orlith-test");
        EXPECT_TRUE(serve[9].ends_with("/driver.sock"));
        EXPECT_EQ(driver_file_lines(home() / "mcp.argv"),
                  (std::vector<std::string>{"mcp", "--embedded", "--host-bundle-id", "orlith-test", "--socket", serve[9]}));
        auto const environment = driver_file_text(home() / "serve.env");
        EXPECT_NE(environment.find("\nlc_all=C\n"), std::string::npos);
        EXPECT_NE(environment.find("CUA_DRIVER_EMBEDDED_HOST_PID=" + std::to_string(::getpid()) + "\n"), std::string::npos);
        EXPECT_EQ(environment.find("ORLITH_API_URL"), std::string::npos);
        EXPECT_EQ(driver_file_text(home() / "mcp.env").find("CUA_DRIVER_EMBEDDED_HOST_PID"), std::string::npos);
        EXPECT_EQ(std::filesystem::status(home()).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
        EXPECT_EQ(driver_endpoints_left().size(), 1u);
    }
    // The last handle gone, the thread drops the driver: both processes reaped, the folder gone.
    ASSERT_EQ(daemons().size(), 1u);
    EXPECT_TRUE(driver_process_gone(daemons()[0]));
    for (int i = 0; i < 100 && !driver_endpoints_left().empty(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(driver_endpoints_left().empty());
}

TEST_F(DriverService, TheSessionIsBegunAgainOnlyWhenTheLastCallIsOld)
{
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    ASSERT_TRUE(apps->call("list_apps", object("{}")));
    later(10s);
    ASSERT_TRUE(apps->call("click", object(R"({"session":"mine","x":1})")));
    later(239s);
    ASSERT_TRUE(apps->call("scroll", object("{}")));
    later(240s);
    ASSERT_TRUE(apps->call("zoom", object("{}")));
    auto const sent = lines();
    ASSERT_EQ(sent.size(), 10u);
    // The caller's own "session" is replaced where it stands.
    EXPECT_EQ(sent[5], R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"click","arguments":{"session":"vael","x":1}}})");
    EXPECT_NE(sent[6].find(R"("id":6,"method":"tools/call","params":{"name":"scroll")"), std::string::npos);
    EXPECT_NE(sent[7].find(R"("id":7,"method":"tools/call","params":{"name":"start_session")"), std::string::npos);
    EXPECT_NE(sent[8].find(R"("id":8,"method":"tools/call","params":{"name":"set_agent_cursor_enabled")"), std::string::npos);
    EXPECT_EQ(daemons().size(), 1u);
}

TEST_F(DriverService, EachFaultOfAnAnswerEndsTheCallAndSaysWhetherTheDriverStays)
{
    struct Case {
        std::string name;
        std::string answer;
        std::string text;
        bool kept;
    };
    std::vector<Case> const cases{
        {"stale", R"({"id":3,"result":{}})" "\n" R"({"jsonrpc":"2.0","method":"notifications/progress","params":{}})" "\n"
                  R"({"method":"ping","id":{id}})" "\n" R"({"id":{id},"result":{"content":[{"type":"text","text":"late"}]}})" "\n",
         "", true},
        {"refused", R"({"id":{id},"error":{"message":"no such app","code":-32000},"result":{"content":[]}})" "\n",
         "Cua Driver refused the call: no such app", true},
        {"tool_failed", R"({"id":{id},"result":{"isError":true,"content":[{"type":"text","text":"App not found."}],"structuredContent":{"code":42}}})" "\n",
         "", true},
        {"empty", R"({"id":{id},"result":null})" "\n",
         "Cua Driver answered with something unreadable: a response with no result", false},
        {"logging", "driver says hello\n", "Cua Driver answered with something unreadable: expected value at line 1 column 0", false},
        {"no_mime", R"({"id":{id},"result":{"content":[{"type":"image","data":"AAA"}]}})" "\n",
         "Cua Driver answered with something unreadable: missing field `mimeType` at line 1 column 58", false},
        {"not_utf8", "\xff\xfe\n", "Cua Driver stopped: stream did not contain valid UTF-8", false},
        {"gone", "!close", "Cua Driver stopped: unexpected end of file", false},
        {"silent", "!hang", "Cua Driver didn't answer in time", false},
        {"endless", "!long", "Cua Driver answered with something unreadable: an answer line longer than 67108864 bytes", false},
    };
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    std::size_t started = 0;
    for (auto const& [name, answer, text, kept] : cases) {
        script(name, answer);
        auto const said = apps->call(name, object("{}"));
        if (text.empty()) {
            EXPECT_TRUE(said) << name << ": " << said.error().text();
        } else {
            ASSERT_FALSE(said) << name;
            EXPECT_EQ(said.error().text(), text) << name;
        }
        if (!said) {
            // Only the rows that succeed have more to check.
        } else if (name == "stale") {
            EXPECT_EQ(said->text, "late");
        } else if (name == "tool_failed") {
            EXPECT_TRUE(said->is_error);
            EXPECT_EQ(said->text, "App not found.");
            EXPECT_EQ(said->structured, R"({"code":42})");
        }
        started = started == 0 ? 1 : started;
        ASSERT_TRUE(apps->call("after", object("{}"))) << name;
        auto const now = daemons();
        EXPECT_EQ(now.size(), kept ? started : started + 1) << name;
        if (!kept) {
            EXPECT_TRUE(driver_process_gone(now[started - 1])) << name;
        }
        started = now.size();
        EXPECT_EQ(driver_endpoints_left().size(), 1u) << name;
    }
}

TEST_F(DriverService, ASessionToolThatFailsStopsTheCallButNotTheDriver)
{
    script("start_session.once", R"({"id":{id},"result":{"isError":true,"content":[{"type":"text","text":"Sessions are full."}]}})" "\n");
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    auto const said = apps->call("list_apps", object("{}"));
    ASSERT_FALSE(said);
    EXPECT_EQ(said.error().text(), "Cua Driver refused the call: Sessions are full.");
    ASSERT_TRUE(apps->call("list_apps", object("{}")));
    // The tool was not called the first time, and the session was begun again the second.
    auto const sent = lines();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_NE(sent[3].find(R"("id":3,"method":"tools/call","params":{"name":"start_session")"), std::string::npos);
    EXPECT_NE(sent[5].find(R"("id":5,"method":"tools/call","params":{"name":"list_apps")"), std::string::npos);
    EXPECT_EQ(daemons().size(), 1u);
}

TEST_F(DriverService, ADriverThatCannotOpenLeavesNothingBehind)
{
    {
        auto missing = driver();
        missing.path = folder_.path() / "cua-driver";
        auto apps = Apps::start(missing);
        ASSERT_TRUE(apps);
        auto const said = apps->call("list_apps", object("{}"));
        ASSERT_FALSE(said);
        EXPECT_EQ(said.error().which(), AppsError::Kind::NotInstalled);
        EXPECT_EQ(said.error().text(), "Cua Driver isn't installed with Orlith");
        EXPECT_FALSE(std::filesystem::exists(home()));
    }
    folder_.write("home/daemon", "exit");
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    auto said = apps->call("list_apps", object("{}"));
    ASSERT_FALSE(said);
    EXPECT_EQ(said.error().text(), "Cua Driver stopped: the daemon exited with exit status: 1 before opening its endpoint");
    EXPECT_TRUE(driver_endpoints_left().empty());

    folder_.write("home/daemon", "mute");
    auto const began = std::chrono::steady_clock::now();
    said = apps->call("list_apps", object("{}"));
    ASSERT_FALSE(said);
    EXPECT_EQ(said.error().which(), AppsError::Kind::NoEndpoint);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 400ms);
    EXPECT_TRUE(driver_process_gone(daemons().back()));
    EXPECT_TRUE(driver_endpoints_left().empty());

    // Each failed open was its own: the next call tries again and succeeds.
    std::filesystem::remove(home() / "daemon");
    EXPECT_TRUE(apps->call("list_apps", object("{}")));
    EXPECT_EQ(daemons().size(), 3u);
}

TEST_F(DriverService, AChangedPermissionRestartsTheDriverBeforeTheNextCall)
{
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    ASSERT_TRUE(apps->call("list_apps", object("{}")));
    grant({.accessibility = false, .screen_capture = true});
    ASSERT_TRUE(apps->call("list_apps", object("{}")));
    auto const pids = daemons();
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_TRUE(driver_process_gone(pids[0]));
}

TEST_F(DriverService, CallsFromManyThreadsAreServedOneAtATimeInQueueOrder)
{
    auto apps = Apps::start(driver());
    ASSERT_TRUE(apps);
    ASSERT_TRUE(apps->call("warm", object("{}")));
    std::vector<std::thread> callers;
    std::array<std::string, 10> answered;
    for (std::size_t i = 0; i < answered.size(); ++i) {
        callers.emplace_back([&, i] {
            auto const said = apps->call("tool" + std::to_string(i), object("{}"));
            answered[i] = said ? said->text : said.error().text();
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    // Each caller got its own answer, and the driver saw each call once with the next id.
    std::vector<std::string> seen;
    for (auto const& line : lines()) {
        if (line.find(R"("name":"tool)") != std::string::npos) {
            seen.push_back(line);
        }
    }
    ASSERT_EQ(seen.size(), answered.size());
    for (std::size_t i = 0; i < answered.size(); ++i) {
        EXPECT_EQ(answered[i], "did tool" + std::to_string(i));
        EXPECT_NE(seen[i].find(R"("id":)" + std::to_string(5 + i) + ","), std::string::npos) << seen[i];
    }
}

TEST_F(DriverService, ADaemonEndsWithItsHostEvenWhenTheHostIsKilled)
{
    // A child process of ours plays the host: it opens the driver, says its daemon's pid and waits.
    std::array<int, 2> told{};
    ASSERT_EQ(::pipe(told.data()), 0);
    auto const host = ::fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        ::close(told[0]);
        auto connection = Connection::open(driver(), {});
        pid_t const daemon = connection ? connection->daemon_pid() : -1;
        (void)!::write(told[1], &daemon, sizeof daemon);
        ::pause();
        ::_exit(0);
    }
    ::close(told[1]);
    pid_t daemon = -1;
    ASSERT_EQ(::read(told[0], &daemon, sizeof daemon), static_cast<ssize_t>(sizeof daemon));
    ::close(told[0]);
    ASSERT_GT(daemon, 0);
    ::kill(host, SIGKILL);
    ::waitpid(host, nullptr, 0);
    // The daemon is the host's child, reaped by whoever adopts it; it must end by itself.
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = ::kill(daemon, 0) != 0 || driver_file_text("/proc/" + std::to_string(daemon) + "/stat").find(") Z ") != std::string::npos;
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(ended);
    // Its socket went with it; the folder, which the killed host could not remove, is the test's.
    std::filesystem::path const socket = driver_file_lines(home() / "serve.argv").at(9);
    EXPECT_FALSE(std::filesystem::exists(socket));
    std::filesystem::remove_all(socket.parent_path());
}

TEST_F(DriverService, ADriverCommandLineOutsideTheContractIsRefusedIntoTheLog)
{
    std::filesystem::create_directories(home());
    for (auto const& leading : {std::vector<std::string>{"--help"}, std::vector<std::string>{"serve", "--embedded"}}) {
        auto prepared = driver().command(leading);
        ASSERT_TRUE(prepared);
        auto process = Process::start(prepared->command);
        ::close(prepared->log);
        ASSERT_TRUE(process);
        EXPECT_EQ(process->wait().value(), (ExitStatus{.code = 2}));
    }
    auto const log = driver_file_text(home() / "driver.log");
    EXPECT_TRUE(log.starts_with("usage: cua-driver serve")) << log;
    EXPECT_NE(log.find("usage: cua-driver serve", 10), std::string::npos) << log;
}

TEST(DriverEndpoint, MovesToTmpForALongPathAndStepsOverALeftoverFolder)
{
    fixtures::Folder deep;
    auto const long_temporary = deep.path() / std::string(100, 'd');
    std::filesystem::create_directories(long_temporary);
    auto const endpoint = endpoint::Endpoint::create_in(long_temporary);
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->folder().parent_path(), "/tmp");
    EXPECT_EQ(endpoint->socket(), endpoint->folder() / "driver.sock");
    EXPECT_EQ(std::filesystem::status(endpoint->folder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // The next name is taken already: the one after it is used, and the stranger's folder stays.
    auto const name = endpoint->folder().filename().native();
    auto const number = std::stoi(name.substr(name.rfind('-') + 1));
    auto const taken = deep.path() / ("orlith-cua-" + std::to_string(::getpid()) + "-" + std::to_string(number + 1));
    std::filesystem::create_directory(taken);
    std::filesystem::path made;
    {
        auto const next = endpoint::Endpoint::create_in(deep.path());
        ASSERT_TRUE(next);
        made = next->folder();
        EXPECT_EQ(made.filename(), "orlith-cua-" + std::to_string(::getpid()) + "-" + std::to_string(number + 2));
        std::ofstream(next->socket()) << "x";
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(std::filesystem::exists(taken));
}

TEST(DriverBundle, LiesBesideTheExecutableWithItsHomeInTheDataFolder)
{
    auto const driver = bundled_driver({.executable = "/opt/orlith/orlith", .data_dir = "/d", .identifier = "orlith"});
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->path, "/opt/orlith/cua-driver");
    EXPECT_EQ(driver->home, "/d/cua-driver");
    EXPECT_EQ(driver->bundle_id, "orlith");
    EXPECT_EQ(bundled_driver({.executable = "/o/orlith", .data_dir = "/d", .identifier = ""})->bundle_id, "com.orlith.app");
    auto const nowhere = Apps::bundled({.executable = "/o/orlith", .data_dir = "", .identifier = "orlith"});
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().message(), "this computer has no application data folder");
}

}  // namespace
}  // namespace computer::apps
