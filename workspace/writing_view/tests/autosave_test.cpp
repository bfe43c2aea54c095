// The autosave status table.

#include <gtest/gtest.h>

#include "workspace/writing_view/autosave.h"

namespace workspace::autosave {
namespace {

// Drives the autosave state as plain values, with no page or service behind it. The tests build an
// Autosave from a status and, where it matters, the edited_again flag, base revision 4 and the
// live flag. They then call edit(), due() or settle() and compare the return value and the fields
// left behind. These two constants serve as both starting and expected statuses.
Failed const failed{"Orlith could not reach the service."};
Stopped const stopped{"The page changed since it was opened."};

TEST(Autosave, AnEditMovesTheStatusByTheTable)
{
    struct Case {
        Status before;
        bool live;
        Status after;
        bool edited_again;
        AfterEdit effect;
    };
    // An edit during a save that is not live stays in Saving and raises edited_again, with both
    // effects off; on a live page the same edit goes to Edited and leaves the flag down. Live also
    // swaps which error outlasts typing: failed stays when live, stopped stays when not.
    Case const cases[] = {
        {Saved{}, false, Edited{}, false, {true, true}},
        {Edited{}, false, Edited{}, false, {true, false}},
        {Saving{}, false, Saving{}, true, {false, false}},
        {failed, false, Edited{}, false, {true, true}},
        {stopped, false, stopped, false, {false, true}},
        {Saved{}, true, Edited{}, false, {true, true}},
        {Edited{}, true, Edited{}, false, {true, false}},
        {Saving{}, true, Edited{}, false, {true, false}},
        {failed, true, failed, false, {true, true}},
        {stopped, true, Edited{}, false, {true, true}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.before.index() << (c.live ? " live" : ""));
        Autosave autosave{c.before, false, 4, c.live};
        auto const effect = autosave.edit();
        EXPECT_EQ(autosave.status, c.after);
        EXPECT_EQ(autosave.edited_again, c.edited_again);
        EXPECT_EQ(effect.debounce, c.effect.debounce);
        EXPECT_EQ(effect.notify, c.effect.notify);
    }
}

TEST(Autosave, OnlyEditedOrFailedPagesAreDue)
{
    EXPECT_TRUE((Autosave{Edited{}}.due()));
    EXPECT_TRUE((Autosave{failed}.due()));
    EXPECT_FALSE((Autosave{Saved{}}.due()));
    EXPECT_FALSE((Autosave{Saving{}}.due()));
    EXPECT_FALSE((Autosave{stopped}.due()));
}

TEST(Autosave, AnOutcomeSettlesTheStatus)
{
    struct Case {
        char const* name;
        Status before;
        bool edited_again;
        bool snapshot_current;
        SaveResult result;
        Status after;
        Revision revision;
        FollowUp follow_up;
    };
    // A success moves the base revision even when newer edits wait, from 4 to 8 in the second row,
    // while failed and stopped outcomes leave it at 4. A stopped save stays Stopped although
    // edited_again was set.
    Case const cases[] = {
        {"saved", Saving{}, false, true, Succeeded{8, false}, Saved{}, 8, FollowUp::Saved},
        {"saved with edits since", Saving{}, true, false, Succeeded{8, false}, Edited{}, 8, FollowUp::SaveAgain},
        {"failed", Saving{}, false, true, FailedWith{"offline"}, Failed{"offline"}, 4, FollowUp::Failed},
        {"stopped", Saving{}, true, false, StoppedWith{"changed"}, Stopped{"changed"}, 4, FollowUp::Failed},
        // The status moved while the save was under way: the saved snapshot decides.
        {"moved, snapshot still shown", Edited{}, false, true, Succeeded{9, true}, Saved{}, 9, FollowUp::Saved},
        {"moved, edited since", failed, false, false, Succeeded{9, false}, Edited{}, 9, FollowUp::SaveAgain},
        {"moved, then failed", Edited{}, false, true, FailedWith{"offline"}, Failed{"offline"}, 4, FollowUp::Failed},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Autosave autosave{c.before, c.edited_again, 4, false};
        EXPECT_EQ(autosave.settle(c.result, c.snapshot_current), c.follow_up);
        EXPECT_EQ(autosave.status, c.after);
        EXPECT_EQ(autosave.base_revision, c.revision);
    }
}

TEST(Autosave, ALivePageKeepsItsStatusWhenARestSaveEnds)
{
    Autosave autosave{Edited{}, false, 4, true};
    // With live set, even a success on a current snapshot is not applied: revision 9 is ignored
    // and the base stays at 4.
    EXPECT_EQ(autosave.settle(Succeeded{9, false}, true), FollowUp::Nothing);
    EXPECT_EQ(autosave.status, Status{Edited{}});
    EXPECT_EQ(autosave.base_revision, 4U);
}

}  // namespace
}  // namespace workspace::autosave
