// Which readers the caret scenes draw again.

#include "assist/scenes/scenes.h"

#include <gtest/gtest.h>

#include "vorn/application/test_app_context.h"

namespace assist::scenes {
namespace {

// Counts notifications to show that `set` compares the new scenes with the kept ones and stays
// silent when they are equal.
TEST(CaretScenes, OnlyOtherScenesDrawTheirReadersAgain)
{
    vorn::TestAppContext cx;
    auto kept = cx.new_entity<CaretScenes>([](auto&) { return CaretScenes{}; });
    int notified = 0;
    auto observer = cx.update([&](vorn::App& app) { return app.observe(kept, [&](vorn::Entity<CaretScenes>, vorn::App&) { ++notified; }); });
    // Parks after each update so that a notification has reached the observer before the count is
    // read.
    auto set = [&](std::vector<CaretScene> scenes) {
        cx.update_entity(kept, [&](CaretScenes& s, vorn::Context<CaretScenes>& c) { s.set(std::move(scenes), c); });
        cx.run_until_parked();
    };
    std::vector<CaretScene> const harbour{{"The harbour", "Ilse waits.", {"Ilse"}, 1, 1}};
    set(harbour);
    set(harbour);
    EXPECT_EQ(notified, 1);
    // Only `order` differs, and that alone must count as a change.
    auto moved = harbour;
    moved[0].order = 2;
    set(moved);
    EXPECT_EQ(notified, 2);
    set({});
    // Clearing the scenes notifies as well.
    EXPECT_EQ(notified, 3);
    EXPECT_TRUE(cx.read_entity(kept, [](CaretScenes const& s, vorn::App&) { return s.scenes().empty(); }));
}

}  // namespace
}  // namespace assist::scenes
