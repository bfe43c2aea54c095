// Only the writer's explicit "on" lets the companion use this computer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/tests/store_fixture.h"
#include "util/log_capture.h"
#include "workspace/vael/apps/uses_apps.h"
#include "workspace/vael/computer/reads_files.h"

namespace workspace::vael {
namespace {

// The warnings logged since the last clear.
std::vector<util::log::capture::Record> warnings()
{
    // Other levels are left out, so that the tests can count warnings exactly.
    std::vector<util::log::capture::Record> found;
    for (auto& record : util::log::capture::records()) {
        if (record.level == util::log::Level::warn) {
            found.push_back(std::move(record));
        }
    }
    return found;
}

class Consent : public storage::testing::StoreTest {
protected:
    local::LocalStore local() const { return local::LocalStore::open(store()); }
};

// One row for each switch: the function that reads it and the key, log target and message it must
// use, so that every check runs against both switches.
struct Reader {
    char const* name;
    bool (*read)(local::LocalStore const&);
    std::string_view key;
    std::string_view target;
    std::string_view read_failed;
};

// The keys and messages are written out instead of taken from the switches, so a change to either
// fails here. A changed key would leave answers already stored unread.
Reader const readers[] = {
    {"uses_apps", apps::uses_apps, "desktop:vael-uses-apps", "workspace::vael::apps",
     "whether Vael uses apps could not be read on this computer: "},
    {"reads_files", computer::reads_files, "desktop:vael-reads-files", "workspace::vael::computer",
     "whether Vael reads files could not be read on this computer: "},
};

// Consent needs the exact text "on": other case, a space on either side, an empty value and "yes"
// all read as off, as does a key that was never set.
TEST_F(Consent, OnlyAnExplicitOnIsOn)
{
    struct Case {
        std::optional<std::string> stored;
        bool on;
    };
    Case const cases[] = {{std::nullopt, false}, {"on", true}, {"off", false}, {"ON", false},
                          {"yes", false},        {"", false},  {" on", false}, {"on ", false}};
    for (Reader const& reader : readers) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(reader.name) + " with " + c.stored.value_or("nothing"));
            // Clears what the case before left, so that each case stands alone whatever their
            // order.
            ASSERT_TRUE(local().forget_setting(reader.key));
            if (c.stored) {
                ASSERT_TRUE(local().keep_setting(std::string(reader.key), *c.stored));
            }
            EXPECT_EQ(reader.read(local()), c.on);
        }
    }
}

// Allowing apps must not allow files, which would happen if both switches shared a key.
TEST_F(Consent, TheSwitchesAreApart)
{
    ASSERT_TRUE(local().keep_setting("desktop:vael-uses-apps", "on"));
    EXPECT_TRUE(apps::uses_apps(local()));
    EXPECT_FALSE(computer::reads_files(local()));
}

// A closed store fails each read with the text it was given, and that text must end the one
// warning logged. The reader itself still answers false.
TEST(ConsentWithoutAStore, AFailedReadIsOffAndWarned)
{
    auto const closed = local::LocalStore::closed(util::SharedString("the store could not be opened"));
    for (Reader const& reader : readers) {
        SCOPED_TRACE(reader.name);
        // Without this the second reader would find the first one's warning too, and the count of
        // one would fail.
        util::log::capture::clear();
        EXPECT_FALSE(reader.read(closed));
        auto const records = warnings();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].target, reader.target);
        EXPECT_EQ(records[0].message, std::string(reader.read_failed) + "the store could not be opened");
    }
}

// The second keep replaces the first, so a switch can be turned off again. On a closed store keep
// returns false and logs a single warning under the feature's own target.
TEST_F(Consent, KeepingStoresOnOrOffAndReportsAFailure)
{
    ASSERT_TRUE(computer_use::keep(local(), apps::uses_apps_switch, true));
    EXPECT_EQ(local().setting("desktop:vael-uses-apps").value(), "on");
    ASSERT_TRUE(computer_use::keep(local(), apps::uses_apps_switch, false));
    EXPECT_EQ(local().setting("desktop:vael-uses-apps").value(), "off");

    util::log::capture::clear();
    auto const closed = local::LocalStore::closed(util::SharedString("no store"));
    EXPECT_FALSE(computer_use::keep(closed, computer::reads_files_switch, true));
    auto const records = warnings();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].target, "workspace::vael::computer");
    EXPECT_EQ(records[0].message, "whether Vael reads files could not be kept on this computer: no store");
}

}  // namespace
}  // namespace workspace::vael
