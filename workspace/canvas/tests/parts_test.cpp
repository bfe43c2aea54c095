// The canvas's viewport and cards apart from the canvas: a camera is saved only when the service
// holds another, and a refresh neither replaces a read nor fills a canvas that is not loaded.

#include <gtest/gtest.h>

#include "workspace/canvas/cards.h"
#include "workspace/canvas/viewport.h"

namespace workspace::canvas::tests {

TEST(CanvasViewportTest, SavesOnlyACameraTheServiceDoesNotHold)
{
    Viewport viewport;
    // Tells the viewport which camera the service holds; each look below is measured against it.
    viewport.read({10, 20, 1});
    EXPECT_EQ(viewport.look({10.0004, 20, 1}), std::nullopt) << "the service keeps thousandths: this is the camera it has";
    EXPECT_EQ(viewport.camera(), (camera::Camera{10.0004, 20, 1})) << "the stage still shows the camera as it is";

    // A camera returned from look is one that needs saving. The caller starts the save and hands
    // its task to saving.
    auto const asked = viewport.look({10.25, 20, 1.5});
    ASSERT_TRUE(asked);
    EXPECT_EQ(*asked, (camera::Camera{10.25, 20, 1.5}));
    // The task is empty, as are those in the next test: nothing runs, and only the bookkeeping
    // around it is tested.
    viewport.saving(runtime::Task<void>{});
    EXPECT_TRUE(viewport.save_waits());
    EXPECT_EQ(viewport.look({10, 20, 1}), std::nullopt) << "back where the service has it";
    EXPECT_FALSE(viewport.save_waits()) << "the waiting save is dropped";

    EXPECT_TRUE(viewport.look({3, 4, 1}));
    viewport.saved({3, 4, 1}, false);
    // The zoom rounds to 1, so this is the camera just tried. It is asked for again because the
    // failed save left (10, 20, 1) as the one the service holds.
    EXPECT_TRUE(viewport.look({3, 4, 1.0000001})) << "a save that failed left the service's camera as it was";
    viewport.saved({3, 4, 1}, true);
    EXPECT_EQ(viewport.look({3, 4, 1}), std::nullopt);
}

TEST(CanvasCardsTest, ARefreshWaitsForAReadAndFillsOnlyALoadedCanvas)
{
    Cards cards;
    cards.read(runtime::Task<void>{});
    EXPECT_TRUE(cards.read_running()) << "a refresh now would lose the read's cards";
    // The result is turned away while the first read is running, and the canvas stays unread
    // instead of showing one card.
    EXPECT_FALSE(cards.refreshed(Loaded{{api::canvas::Card{}}, {}})) << "no loaded canvas to put them in";
    EXPECT_TRUE(cards.reading().is_not_read());

    cards.read(runtime::Task<void>{});
    auto const before = cards.revision();
    cards.arrived(Loaded{});
    EXPECT_TRUE(cards.reading().is_read());
    EXPECT_FALSE(cards.busy());
    EXPECT_GT(cards.revision(), before) << "other cards came in";

    // A refresh makes the cards busy but does not count as a read, so the two questions get
    // different answers.
    cards.refresh(runtime::Task<void>{});
    EXPECT_TRUE(cards.busy());
    EXPECT_FALSE(cards.read_running()) << "a refresh does not hold back the next";
    auto const counted = cards.revision();
    // Nullopt stands for a refresh that brought nothing. The revision stays too, so the cards do
    // not count as changed.
    EXPECT_FALSE(cards.refreshed(std::nullopt)) << "a refresh that failed keeps the cards shown";
    EXPECT_EQ(cards.revision(), counted);
    cards.refresh(runtime::Task<void>{});
    ASSERT_TRUE(cards.refreshed(Loaded{{api::canvas::Card{}}, {}}));
    EXPECT_EQ(cards.loaded()->cards.size(), 1u);
    EXPECT_GT(cards.revision(), counted);

    auto const read = cards.revision();
    // The count goes up when the pointer is handed out, whether or not anything is then written
    // through it.
    EXPECT_NE(cards.change(), nullptr);
    EXPECT_EQ(cards.revision(), read + 1) << "whoever may change the cards counts a change";
    cards.failed();
    EXPECT_EQ(cards.loaded(), nullptr) << "a failed read shows no stale cards";
}

}  // namespace workspace::canvas::tests
