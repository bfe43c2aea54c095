// Every leave step: moves, a failed save, keeping the edits and the discard question.

#include <gtest/gtest.h>

#include "workspace/leaving.h"

namespace workspace {
namespace {

using navigation::History;
using navigation::Place;

// Places each page in project "p", so two pages built here differ by id alone, while
// Place::Canvas{"p"} is a different kind of place in that same project.
Place page(std::string id) { return Place::Page{"p", std::move(id)}; }
// The empty History takes the slot of the snapshot a move carries. The step tables judge only
// target, pending leave and page, so its contents do not matter there; Road gets real snapshots
// through navigate().
Leaving move_to(Place target) { return Leaving::Navigate{std::move(target), History{}}; }
// A default-constructed task stands for the prompt, so a test can enter the asking state without
// putting a question on screen.
Leaving asking() { return Leaving::Asking{vorn::Task<void>()}; }

PageOnScreen const no_page{};
PageOnScreen const saved_a{"a", false};
PageOnScreen const unsaved_a{"a", true};

TEST(Leaving, EveryLeaveStep)
{
    // `pending` is the leave already held, `{}` meaning none, and `next` is the one now requested.
    // Together with the page they decide the step.
    struct Case {
        char const* name;
        Leaving pending;
        Leaving next;
        PageOnScreen page;
        LeaveStep step;
    };
    // With unsaved_a open, page("b") waits because its edits would be left behind, while page("a")
    // arrives because it is the page already open. The last two rows show that asking outranks
    // everything: even a saved page, which would otherwise let the move arrive, gives Dropped.
    Case cases[] = {
        {"no page open", {}, move_to(page("b")), no_page, LeaveStep::Arrive},
        {"a saved page", {}, move_to(page("b")), saved_a, LeaveStep::Arrive},
        {"unsaved changes wait", {}, move_to(page("b")), unsaved_a, LeaveStep::WaitForSave},
        {"a departure waits the same way", {}, Leaving::Depart{}, unsaved_a, LeaveStep::WaitForSave},
        {"a departure from a saved page", {}, Leaving::Depart{}, saved_a, LeaveStep::Arrive},
        {"staying on the open page never waits", {}, move_to(page("a")), unsaved_a, LeaveStep::Arrive},
        {"the open page's id under another kind of place waits", {}, move_to(Place::Canvas{"p"}), unsaved_a,
         LeaveStep::WaitForSave},
        {"a newer leave replaces a waiting move", move_to(page("b")), move_to(page("c")), unsaved_a,
         LeaveStep::WaitForSave},
        {"a departure replaces a waiting move", move_to(page("b")), Leaving::Depart{}, unsaved_a, LeaveStep::WaitForSave},
        {"a waiting leave gives way when nothing needs saving", Leaving::Depart{}, move_to(page("b")), saved_a,
         LeaveStep::Arrive},
        {"nothing leaves while asking", asking(), move_to(page("b")), saved_a, LeaveStep::Dropped},
        {"nor departs while asking", asking(), Leaving::Depart{}, unsaved_a, LeaveStep::Dropped},
    };
    for (auto& c : cases) {
        EXPECT_EQ(leave_step(c.pending, c.next, c.page), c.step) << c.name;
    }
}

// Taking moves the waiting leave out and resets the holder to none, so one save outcome cannot
// settle the same leave twice.
TEST(Leaving, TakeWaitingLeavesNoLeave)
{
    Leaving move = move_to(page("b"));
    auto taken = move.take_waiting();
    ASSERT_TRUE(taken && taken->navigate());
    EXPECT_TRUE(move.none());

    Leaving depart = Leaving::Depart{};
    ASSERT_TRUE(depart.take_waiting().has_value());
    EXPECT_TRUE(depart.none());

    Leaving none;
    EXPECT_FALSE(none.take_waiting());
    // Asking is not a waiting leave. The call must return nothing and keep the state, or the open
    // question would lose its place.
    Leaving ask = asking();
    EXPECT_FALSE(ask.take_waiting());
    EXPECT_TRUE(ask.asking());
}

// The workspace's road through a leave, over these steps: the history moves at once, a waiting
// leave is replaced by the next, and the save's outcome settles the one left waiting.
struct Road {
    History history;
    Leaving leaving;
    // Unsaved by default, so leaves wait; a test that needs an arrival sets saved_a first.
    PageOnScreen page = unsaved_a;
    // Records targets of moves only: a departure that arrives adds nothing here.
    std::vector<Place> arrived;
    int saves = 0;

    void leave(Leaving next)
    {
        switch (leave_step(leaving, next, page)) {
        case LeaveStep::Dropped:
            return;
        case LeaveStep::Arrive:
            // An arrival also clears an older waiting leave, which would otherwise still be
            // settled by a later save.
            leaving = {};
            if (auto const* move = next.navigate()) {
                arrived.push_back(move->target);
            }
            return;
        case LeaveStep::WaitForSave:
            leaving = std::move(next);
            ++saves;
            return;
        }
    }
    void go(Place target)
    {
        // navigate() takes the pending leave as well as the history, because it must refuse while
        // a question is open. It then returns nothing and the history stays put.
        if (auto next = navigate(history, leaving, std::move(target))) {
            leave(std::move(*next));
        }
    }
    void back()
    {
        if (auto next = go_back(history, leaving)) {
            leave(std::move(*next));
        }
    }
    void forward()
    {
        if (auto next = go_forward(history, leaving)) {
            leave(std::move(*next));
        }
    }
    // A failed save puts the question on screen; the answer keeps the work.
    void save_failed_and_keep()
    {
        // The order follows the real one: take the leave, ask, clear the asking state, then hand
        // the taken leave to keep_editing(), which puts its snapshot back into the history. A
        // failed ASSERT here returns from this helper only, not from the calling test.
        auto waiting = leaving.take_waiting();
        ASSERT_TRUE(waiting.has_value());
        leaving = asking();
        auto const* move = waiting->navigate();
        ASSERT_NE(move, nullptr);
        leaving = {};
        keep_editing(std::move(*waiting), history);
    }
};

// The move to the canvas replaces the waiting move to page b but must carry on that move's
// snapshot. One taken afresh would restore page b, where the user never arrived.
TEST(Leaving, TwoMovesAFailedSaveAndKeepRestoreTheFirstSnapshot)
{
    Road road;
    road.page = saved_a;
    road.go(page("a"));
    road.page = unsaved_a;
    auto const before = road.history;

    road.go(page("b"));
    road.go(Place::Canvas{"p"});
    EXPECT_EQ(road.history.current, Place(Place::Canvas{"p"}));
    EXPECT_EQ(road.saves, 2);  // each leave asks the page to save now
    EXPECT_EQ(road.arrived.size(), 1U);

    road.save_failed_and_keep();
    EXPECT_EQ(road.history, before);
    EXPECT_TRUE(road.leaving.none());
}

TEST(Leaving, MovesAreIgnoredWhileAsking)
{
    Road road;
    road.go(page("a"));
    road.go(page("b"));
    // Going back from b leaves a place on either side of page a, so the back() and forward() below
    // have somewhere to go and are held up by the question alone.
    road.back();
    auto const before = road.history;
    road.leaving = asking();

    road.go(page("c"));
    road.back();
    road.forward();
    road.leave(Leaving::Depart{});
    EXPECT_EQ(road.history, before);
    EXPECT_TRUE(road.leaving.asking());
}

TEST(Leaving, BackAndForwardWithNowhereToGoChangeNothing)
{
    Road road;
    // On a saved page a leave would arrive at once, so a wrong move would show up in `arrived`.
    road.page = saved_a;
    road.back();
    road.forward();
    EXPECT_EQ(road.history, History{});
    EXPECT_TRUE(road.arrived.empty());
}

TEST(Leaving, KeepEditingAfterADepartureKeepsTheHistory)
{
    History history;
    history.go_to(page("a"));
    auto const before = history;
    keep_editing(Leaving::Depart{}, history);
    EXPECT_EQ(history, before);
}

TEST(Leaving, TheDiscardQuestion)
{
    EXPECT_EQ(DiscardQuestion::level, vorn::PromptLevel::Warning);
    EXPECT_EQ(DiscardQuestion::message, "Your latest changes are not saved.");
    EXPECT_EQ(DiscardQuestion::detail, "Orlith could not confirm them. If you leave now, they are lost.");
    auto const buttons = DiscardQuestion::buttons();
    EXPECT_EQ(buttons[0].kind, vorn::PromptButton::Kind::Cancel);
    EXPECT_EQ(buttons[0].label, util::SharedString("Keep Editing"));
    EXPECT_EQ(buttons[1].kind, vorn::PromptButton::Kind::Other);
    EXPECT_EQ(buttons[1].label, util::SharedString("Discard Changes"));
    // Only index 1, the second button, discards. No answer at all counts as keeping the edits.
    EXPECT_FALSE(DiscardQuestion::discards(std::nullopt));
    EXPECT_FALSE(DiscardQuestion::discards(0));
    EXPECT_TRUE(DiscardQuestion::discards(1));
}

}  // namespace
}  // namespace workspace
