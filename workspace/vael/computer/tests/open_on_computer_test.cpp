// What is open on this computer for a companion request: only with the writer's consent, and only
// when the listing answers within its time.

#include <gtest/gtest.h>

#include <thread>

#include "computer/paths.h"
#include "storage/tests/store_fixture.h"
#include "workspace/vael/computer/open_on_computer.h"

namespace workspace::vael::computer {
namespace {

using namespace std::chrono_literals;

// Stands in for the desktop with a listing that counts its calls, sleeps for a chosen time and
// returns one application with three windows. The tests set the consent switches in the fixture's
// store, call open_on_computer and look at what comes back and whether the listing ran.
class OpenOnComputer : public storage::testing::StoreTest {
protected:
    local::LocalStore local() const { return local::LocalStore::open(store()); }
    void set(std::string const& key, std::string value) const { ASSERT_TRUE(local().keep_setting(key, std::move(value))); }
    std::function<std::vector<::computer::open::OpenApp>()> listing(std::chrono::milliseconds taking)
    {
        // The lambda keeps a pointer to the fixture and reads home_ after its sleep, on another
        // thread. The fixture must therefore outlive each listing, even one whose answer was
        // dropped.
        return [this, taking] {
            ++listed_;
            std::this_thread::sleep_for(taking);
            return std::vector<::computer::open::OpenApp>{
                {"Zenity", "zenity", 412, true,
                 {{7, "Notes", ::computer::open::File{"/tmp/a b.txt"}}, {8, "Draft", ::computer::open::File{(std::filesystem::path(home_) / "Draft.txt").string()}}, {std::nullopt, "", ::computer::open::Web{"https://example.test/"}}}}};
        };
    }
    // Atomic because the listing's thread raises it while the test's thread reads it.
    std::atomic<int> listed_{0};
    // Taken from the same function as the code under test, so that Draft.txt lies under the home
    // folder that gets shortened.
    std::string const home_ = ::computer::home_folder().value_or("/").string();
};

TEST_F(OpenOnComputer, IsListedOnlyWithOneSwitchExplicitlyOn)
{
    EXPECT_TRUE(open_on_computer(local(), listing(0ms)).empty());
    set("desktop:vael-reads-files", "off");
    set("desktop:vael-uses-apps", "yes");
    EXPECT_TRUE(open_on_computer(local(), listing(0ms)).empty());
    // An empty answer alone could also come from a timeout; the count shows the listing was never
    // started.
    EXPECT_EQ(listed_, 0);
    // Each round leaves just one switch on. In the first, files are still "off" from above; in the
    // second, apps are put back to "off" before files go on.
    for (auto const* key : {"desktop:vael-uses-apps", "desktop:vael-reads-files"}) {
        set("desktop:vael-uses-apps", "off");
        set(key, "on");
        auto const open = open_on_computer(local(), listing(0ms));
        ASSERT_EQ(open.size(), 1u) << key;
        EXPECT_EQ(open[0].pid, 412) << key;
        // Each window as the request names it: its X window, its file or its page.
        ASSERT_EQ(open[0].windows.size(), 3u);
        EXPECT_EQ(open[0].windows[0].window_id, std::optional<std::uint64_t>(7));
        EXPECT_EQ(open[0].windows[0].file, std::optional<std::string>("/tmp/a b.txt"));
        EXPECT_FALSE(open[0].windows[0].url);
        EXPECT_EQ(open[0].windows[1].file, std::optional<std::string>("~/Draft.txt")) << "a file under home is written with ~";
        EXPECT_FALSE(open[0].windows[2].window_id);
        EXPECT_EQ(open[0].windows[2].url, std::optional<std::string>("https://example.test/"));
    }
}

TEST_F(OpenOnComputer, IsDroppedWhenTheListingTakesTooLong)
{
    set("desktop:vael-uses-apps", "on");
    // The same fixture within its limit, so the empty answer below can only come from the time.
    EXPECT_EQ(open_on_computer(local(), listing(50ms), 1000ms).size(), 1u);
    auto const began = std::chrono::steady_clock::now();
    EXPECT_TRUE(open_on_computer(local(), listing(600ms), 100ms).empty());
    // The limit is 100 ms and the listing takes 600 ms. Staying under 500 ms proves the call
    // didn't wait for the listing, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
    // The late listing ends on its own thread before the fixture goes.
    std::this_thread::sleep_for(700ms);
}

}  // namespace
}  // namespace workspace::vael::computer
