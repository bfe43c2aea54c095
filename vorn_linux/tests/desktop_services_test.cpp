// URLs, panels and the file manager through fake desktop tools on PATH, with no X server and no
// session bus, as on a bare machine.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vorn/base/runtime.h"
#include "vorn_linux/linux_platform.h"

namespace vorn_linux {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of fake tools put first on PATH; each records its arguments, one per line, in
// "<tool>.args" and prints what the test gave it.
class FakeTools {
public:
    FakeTools() : dir_(fs::temp_directory_path() / ("orlith-tools-" + std::to_string(getpid())))
    {
        fs::create_directories(dir_);
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
        // No X server and no session bus: every path falls back to the tools.
        setenv("DISPLAY", ":31999", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir_ / "no-bus").string()).c_str(), 1);
    }
    ~FakeTools()
    {
        setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }

    void add(std::string const& tool, std::string const& output = "", int status = 0)
    {
        auto path = dir_ / tool;
        std::ofstream script(path);
        script << "#!/bin/sh\n: > '" << (dir_ / (tool + ".args")).string() << ".tmp'\n"
               << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << (dir_ / (tool + ".args")).string() << ".tmp'; done\n"
               << "mv '" << (dir_ / (tool + ".args")).string() << ".tmp' '" << (dir_ / (tool + ".args")).string() << "'\n"
               << "printf '%s' '" << output << "'\nexit " << status << "\n";
        script.close();
        chmod(path.c_str(), 0755);
    }

    // The arguments the tool got, once it has run (waiting up to five seconds).
    std::optional<std::vector<std::string>> args(std::string const& tool, std::chrono::milliseconds wait = 5s)
    {
        auto file = dir_ / (tool + ".args");
        for (auto waited = 0ms; !fs::exists(file) && waited < wait; waited += 10ms) {
            std::this_thread::sleep_for(10ms);
        }
        if (!fs::exists(file)) {
            return std::nullopt;
        }
        std::vector<std::string> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        fs::remove(file);
        return lines;
    }

    fs::path const& dir() const { return dir_; }

private:
    fs::path dir_;
    std::string old_path_;
};

TEST(OpenUrl, RefusesSchemesNotAllowedAndPassesTheUrlAsOneArgument)
{
    FakeTools tools;
    tools.add("xdg-open");
    LinuxPlatform platform;

    for (char const* refused : {"javascript:alert(document.cookie)", "file:///etc/passwd", "JAVASCRIPT:x",
                                " https://example.com", "--help", "https://example.com/a b"}) {
        platform.open_url(refused);
        EXPECT_EQ(tools.args("xdg-open", 300ms), std::nullopt) << refused;
    }

    // Shell text in a URL is only text: it reaches xdg-open whole, as its one argument.
    std::string url = "https://example.com/?q=$(touch%20x);rm&y=`id`|z";
    platform.open_url(url);
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{url}));

    // A caller that allows its own scheme opens it; links from outside text keep the default.
    std::string_view own[] = {"orlith"};
    platform.open_url("orlith://auth/callback?code=1", own);
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{"orlith://auth/callback?code=1"}));
    platform.open_url("orlith://auth/callback?code=1");
    EXPECT_EQ(tools.args("xdg-open", 300ms), std::nullopt);
}

template <typename T>
std::optional<T> wait_for(vorn::OneshotReceiver<T>& receiver)
{
    for (int i = 0; i < 500; ++i) {
        if (auto value = receiver.try_take()) {
            return value;
        }
        std::this_thread::sleep_for(10ms);
    }
    return std::nullopt;
}

TEST(FilePanels, WithoutThePortalOrAPanelOfTheWindowsOwnTheyFail)
{
    // No portal on the test's bus, and nothing installed to draw a panel instead: the answer is
    // a failure the caller can report, never a silent cancel.
    FakeTools tools;
    LinuxPlatform platform;
    auto saved = platform.prompt_for_new_path("/tmp", "draft.md");
    auto answer = wait_for(saved);
    ASSERT_TRUE(answer);
    ASSERT_FALSE(*answer);
    EXPECT_NE(answer->error().chain_text().find("no file chooser"), std::string::npos) << answer->error().chain_text();
    auto opened = platform.prompt_for_paths({});
    auto paths = wait_for(opened);
    ASSERT_TRUE(paths);
    EXPECT_FALSE(*paths);
}

TEST(RevealPath, WithoutAFileManagerOnTheBusTheFolderOpens)
{
    FakeTools tools;
    tools.add("xdg-open");
    LinuxPlatform platform;
    fs::create_directories(tools.dir() / "-notes");
    platform.reveal_path(tools.dir() / "-notes" / "draft.md");
    EXPECT_EQ(tools.args("xdg-open"), (std::vector<std::string>{(tools.dir() / "-notes").string()}));
}

TEST(OpenUrls, LinksReachTheCallbackInOrderAndAreDroppedWithoutOne)
{
    FakeTools tools;
    LinuxPlatform platform;
    std::vector<std::vector<std::string>> received;
    platform.deliver_open_urls({"orlith://first"});
    platform.run([&] {
        auto dispatcher = platform.dispatcher();
        // Registered after the first delivery was posted but before it ran: it sees it.
        platform.on_open_urls([&](std::vector<std::string> urls) { received.push_back(std::move(urls)); });
        platform.deliver_open_urls({"orlith://a", "orlith://b"});
        platform.quit();
    });
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"orlith://first"}, {"orlith://a", "orlith://b"}}));

    LinuxPlatform later;
    later.deliver_open_urls({"orlith://nobody"});
    std::vector<std::string> late;
    later.run([&] { later.quit(); });
    later.on_open_urls([&](std::vector<std::string> urls) { late = std::move(urls); });
    EXPECT_TRUE(late.empty());  // nobody listened when it arrived: dropped, not queued
}

TEST(Restart, TheProgramStartsAgainWithItsArgumentsOnceThisProcessHasEnded)
{
    FakeTools tools;
    tools.add("orlith-again");
    fs::path marker = tools.dir() / "child-ended";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LinuxPlatform platform;
        platform.restart(tools.dir() / "orlith-again", {"orlith://open?a=1&b=$(id)", "two words", "-x"});
        platform.run([] {});
        std::ofstream(marker.string()) << "ended";
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(marker));  // the restart quit the old instance's loop
    EXPECT_EQ(tools.args("orlith-again"),
              (std::vector<std::string>{"orlith://open?a=1&b=$(id)", "two words", "-x"}));
}

}  // namespace
}  // namespace vorn_linux
