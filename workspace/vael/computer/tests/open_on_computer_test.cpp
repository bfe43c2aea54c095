// What is open on this computer for a companion request: only with the writer's consent, and only
// when the listing answers within its time.

#include <gtest/gtest.h>

#include <thread>

#include "storage/tests/store_fixture.h"
#include "workspace/vael/computer/open_on_computer.h"

namespace workspace::vael::computer {
namespace {

using namespace std::chrono_literals;

class OpenOnComputer : public storage::testing::StoreTest {
protected:
    local::LocalStore local() const { return local::LocalStore::open(store()); }
    void set(std::string const& key, std::string value) const { ASSERT_TRUE(local().keep_setting(key, std::move(value))); }
    std::function<std::vector<api::vael::OpenApp>()> listing(std::chrono::milliseconds taking)
    {
        return [this, taking] {
            ++listed_;
            std::this_thread::sleep_for(taking);
            return std::vector<api::vael::OpenApp>{{"Zenity", "zenity", 412, true, {}}};
        };
    }
    std::atomic<int> listed_{0};
};

TEST_F(OpenOnComputer, IsListedOnlyWithOneSwitchExplicitlyOn)
{
    EXPECT_TRUE(open_on_computer(local(), listing(0ms)).empty());
    set("desktop:vael-reads-files", "off");
    set("desktop:vael-uses-apps", "yes");
    EXPECT_TRUE(open_on_computer(local(), listing(0ms)).empty());
    EXPECT_EQ(listed_, 0);
    for (auto const* key : {"desktop:vael-uses-apps", "desktop:vael-reads-files"}) {
        set("desktop:vael-uses-apps", "off");
        set(key, "on");
        auto const open = open_on_computer(local(), listing(0ms));
        ASSERT_EQ(open.size(), 1u) << key;
        EXPECT_EQ(open[0].pid, 412) << key;
    }
}

TEST_F(OpenOnComputer, IsDroppedWhenTheListingTakesTooLong)
{
    set("desktop:vael-uses-apps", "on");
    EXPECT_EQ(open_on_computer(local(), listing(50ms), 1000ms).size(), 1u);
    auto const began = std::chrono::steady_clock::now();
    EXPECT_TRUE(open_on_computer(local(), listing(600ms), 100ms).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 500ms);
    // The late listing ends on its own thread before the fixture goes.
    std::this_thread::sleep_for(700ms);
}

}  // namespace
}  // namespace workspace::vael::computer
