// The writer's own folders: where they are, and whether they open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "computer/folders.h"
#include "computer/tests/folder.h"

namespace computer::folders {
namespace {

using fixtures::Folder;

// HOME and XDG_CONFIG_HOME for one test.
class Home {
public:
    // Without XDG_CONFIG_HOME the lookup falls to .config under HOME, so it reads the test's
    // user-dirs.dirs and not the one of whoever runs the tests.
    explicit Home(std::filesystem::path const& home)
        : old_home_(std::getenv("HOME") ? std::getenv("HOME") : ""), old_config_(std::getenv("XDG_CONFIG_HOME"))
    {
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ~Home()
    {
        ::setenv("HOME", old_home_.c_str(), 1);
        if (old_config_ != nullptr) {
            ::setenv("XDG_CONFIG_HOME", old_config_, 1);
        }
    }

private:
    std::string old_home_;
    char const* old_config_;
};

// Far more than opening three folders takes.
constexpr std::chrono::milliseconds roomy{30'000};

TEST(Folders, AreTheUserFoldersElseTheirNamesUnderHome)
{
    Folder home;
    // Needs a name: an unnamed Home would be destroyed, and the old values put back, before the
    // next line.
    Home const set(home.path());
    // None of the three exists here; the paths are given all the same.
    EXPECT_EQ(writer_folders(home.path()), (std::vector<std::filesystem::path>{
                                               home.path() / "Desktop", home.path() / "Documents", home.path() / "Downloads"}));
    // One line for each case: $HOME is filled in, an absolute path outside the home is taken as it
    // is, and a relative path is passed over for the plain name Desktop. The answer keeps its own
    // order, not that of the lines in the file.
    home.write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                         "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\nXDG_DESKTOP_DIR=\"relative\"\n");
    EXPECT_EQ(writer_folders(home.path()), (std::vector<std::filesystem::path>{
                                               home.path() / "Desktop", home.path() / "Dokumente", "/srv/downloads"}));
}

TEST(Folders, AreAllowedWhenEveryOneThatExistsOpens)
{
    Folder home;
    Home const set(home.path());
    // No folder exists yet, and a missing one doesn't count against the answer.
    EXPECT_EQ(ask(home.path(), roomy), Answer::Allowed);
    std::filesystem::create_directories(home.path() / "Desktop");
    std::filesystem::create_directories(home.path() / "Downloads");
    EXPECT_EQ(ask(home.path(), roomy), Answer::Allowed);
    // Root opens a directory whatever its mode, so the refusal can't be brought about there.
    if (::geteuid() != 0) {
        ::chmod((home.path() / "Downloads").c_str(), 0);
        // Desktop still opens, so one refused folder is enough. EXPECT lets a failing test go on
        // to restore the mode, without which the cleanup couldn't open Downloads.
        EXPECT_EQ(ask(home.path(), roomy), Answer::NotAllowed);
        ::chmod((home.path() / "Downloads").c_str(), 0755);
    }
}

// A folder ask that is stuck gives no answer at the limit and does not wait for the work, which
// ends on its own later without harm.
TEST(Folders, AnAskStuckPastItsLimitHasNoAnswer)
{
    std::promise<void> release;
    std::promise<void> finished;
    auto const released = release.get_future().share();
    // Taken before the promise moves into the lambda below; after the move, get_future would
    // throw.
    auto const ended = finished.get_future();
    auto const began = std::chrono::steady_clock::now();
    // The work blocks until release is set further down, so a call that waited for it would hang
    // here. The lambda holds its own share of both ends and refers to nothing on the test's stack,
    // as it outlives the call. The shared_ptr also keeps it copyable, since a promise can only be
    // moved.
    EXPECT_EQ(ask_within(
                  [released, finished = std::make_shared<std::promise<void>>(std::move(finished))] {
                      released.wait();
                      finished->set_value();
                      return Answer::Allowed;
                  },
                  std::chrono::milliseconds(20)),
              std::nullopt);
    // Very loose against the limit of 20 ms, so a slow machine doesn't fail the test.
    EXPECT_LT(std::chrono::steady_clock::now() - began, roomy);
    release.set_value();
    // Lets the late work run to its last step before the test goes on.
    EXPECT_EQ(ended.wait_for(roomy), std::future_status::ready);

    EXPECT_EQ(ask_within([] { return Answer::NotAllowed; }, roomy), Answer::NotAllowed);
}

}  // namespace
}  // namespace computer::folders
