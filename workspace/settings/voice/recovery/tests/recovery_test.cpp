/*
 * Checks which text remains in the store after edits, delayed keep jobs and confirmations run in a
 * given order. Each test takes a generation from `edited`, hands it to `keep`, and then reads
 * back, either through the same object or through a store reopened from the file. Objects made by
 * the fixture's helper work on the fixture's one store but count generations separately, so a
 * generation is only meaningful to the object that issued it or its copies. The last test uses a
 * closed store instead and checks the warnings logged.
 */
#include <gtest/gtest.h>

#include "storage/tests/store_fixture.h"
#include "util/log_capture.h"
#include "workspace/settings/voice/recovery/key.h"
#include "workspace/settings/voice/recovery/recovery.h"

// The recovery copies in a real store file, their jobs run in the order a busy background executor
// might run them.
namespace workspace::settings::voice::recovery {
namespace {

using ai_settings::Feature;

class RecoveryTest : public storage::testing::StoreTest {
protected:
    // Each call starts with fresh generations at zero over the same stored copies, as a newly
    // opened pane would.
    InstructionsRecovery recovery(std::string user_id = "writer@example.com") const
    {
        return {local::LocalStore::open(store()), std::move(user_id)};
    }
    // The store as the next start of the application opens it.
    Recovered after_restart() const
    {
        // Reading through a newly opened store shows that the text reached the file and is not
        // merely remembered by the first store.
        auto reopened = storage::Store::open(file());
        EXPECT_TRUE(reopened.has_value());
        return InstructionsRecovery(local::LocalStore::open(std::move(*reopened)), "writer@example.com").read();
    }
};

TEST_F(RecoveryTest, OnlyTheNewestEditOfAFeatureIsKeptAndItSurvivesARestart)
{
    auto const copies = recovery();
    auto const first = copies.edited(Feature::VevuzUvorad);
    auto const second = copies.edited(Feature::VevuzUvorad);
    auto const third = copies.edited(Feature::VevuzUvorad);
    // The newest job runs first, so the two that follow carry outdated generations, 1 and 2
    // against a current 3, and must leave "three" alone.
    copies.keep(Feature::VevuzUvorad, "three", third);
    copies.keep(Feature::VevuzUvorad, "one", first);
    copies.keep(Feature::VevuzUvorad, "two", second);
    EXPECT_EQ(after_restart(), (Recovered{"three", std::nullopt}));
}

// One counter for both fields would let the Dari Vuzar edit outdate the Vevuz Uvorad job, and its
// text would be kept nowhere if the save then failed or the application quit.
TEST_F(RecoveryTest, AnEditOfTheOtherFieldDoesNotOutdateAJob)
{
    auto const copies = recovery();
    auto const caret = copies.edited(Feature::VevuzUvorad);
    auto const page = copies.edited(Feature::DariVuzar);
    // The spaces around the text are part of the check: a copy comes back exactly as typed,
    // untrimmed.
    copies.keep(Feature::DariVuzar, "  page voice ", page);
    copies.keep(Feature::VevuzUvorad, "caret voice", caret);
    EXPECT_EQ(after_restart(), (Recovered{"caret voice", "  page voice "}));
}

TEST_F(RecoveryTest, AConfirmationForgetsOnlyTheSameText)
{
    struct Case {
        char const* name;
        std::string typed_after;
        std::optional<std::string> left;
    };
    // The cases share one store and run in order. The second leaves "B" behind, which the check
    // after the loop relies on.
    Case const cases[] = {
        {"confirmed as kept", "", std::nullopt},
        {"A confirmed after B was typed", "B", "B"},
    };
    for (auto const& c : cases) {
        auto const copies = recovery();
        copies.keep(Feature::DariVuzar, "A", copies.edited(Feature::DariVuzar));
        // An empty `typed_after` stands for no second edit, so "A" is still the kept text when it
        // is confirmed.
        if (!c.typed_after.empty()) {
            copies.keep(Feature::DariVuzar, c.typed_after, copies.edited(Feature::DariVuzar));
        }
        copies.saved(Feature::DariVuzar, "A");
        EXPECT_EQ(copies.read().dari_vuzar, c.left) << c.name;
    }
    auto const copies = recovery();
    copies.saved(Feature::VevuzUvorad, "never kept");
    EXPECT_EQ(copies.read(), (Recovered{std::nullopt, "B"})) << "nor the other feature's copy";
}

TEST_F(RecoveryTest, CopiesAreEachAccountsOwn)
{
    auto const mine = recovery("a@b.c");
    mine.keep(Feature::VevuzUvorad, "mine", mine.edited(Feature::VevuzUvorad));
    EXPECT_EQ(recovery("a@b.c").read().vevuz_uvorad, "mine");
    EXPECT_EQ(recovery("a%40b.c").read(), Recovered{}) << "an id that looks encoded is encoded again";
    EXPECT_EQ(recovery("a@b.c ").read(), Recovered{});
}

TEST_F(RecoveryTest, WithoutAStoreEachJobWarnsAndNothingIsFound)
{
    util::log::capture::clear();
    InstructionsRecovery const copies(local::LocalStore::closed("the disk is full"), "u");
    copies.keep(Feature::VevuzUvorad, "text", copies.edited(Feature::VevuzUvorad));
    EXPECT_EQ(copies.read(), Recovered{});
    copies.saved(Feature::VevuzUvorad, "text");
    std::vector<std::string> warnings;
    for (auto const& record : util::log::capture::records()) {
        // Records of other targets or levels are left out, so unrelated logging cannot upset the
        // exact comparison below.
        if (record.target == target && record.level == util::log::Level::warn) {
            warnings.push_back(record.message);
        }
    }
    // One warning comes from `keep`, two from `read`, which tries both features, and one from
    // `saved`, in the order of the calls.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "a recovery copy of the instructions could not be kept: the disk is full",
                            "a recovery copy of the instructions could not be read: the disk is full",
                            "a recovery copy of the instructions could not be read: the disk is full",
                            "a saved recovery copy of the instructions could not be forgotten: the disk is full",
                        }));
}

}  // namespace
}  // namespace workspace::settings::voice::recovery
