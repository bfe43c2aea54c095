// Taking a run's guidance in a workspace window over a loaded page: guide mode's looks, resuming,
// and the player's endings.

#include <gtest/gtest.h>

#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/demonstration/flow.h"
#include "workspace/vael/tests/dock_fixture.h"
#include "workspace/workspace.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::guidance {
namespace {

using namespace std::chrono_literals;
using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;

// Hands guidance to the companion and reads back the walkthrough it keeps, the spotlight and the
// sentence it said. In guide mode there is no demonstration, and looks after later frames keep the
// spotlight on the right control. A capability with a recipe gets a demonstration, played as a
// task that ends complete, or paused with a sentence. Where a test needs a fence of its own
// choosing it sets the walkthrough with begin() and calls play_demonstration directly, instead of
// going through take().
class GuideTest : public fixture::VaelDockTest {
protected:
    void SetUp() override
    {
        VaelDockTest::SetUp();
        open_on_page();
        frame();
    }
    void take(Guidance guidance)
    {
        with_vael([&](Vael& v, vorn::Window& w, vorn::Context<Vael>& c) { v.take_guidance(std::move(guidance), w, c); });
        // The frame lets the companion act on the guidance before the test looks.
        frame();
    }
    // The answer is returned by value, so nothing read here refers into the companion after the
    // update.
    template <typename F>
    auto walkthrough(F&& f)
    {
        return with_vael([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) { return f(v); });
    }
};

TEST_F(GuideTest, GuideModePointsAtTheControlOnScreenAndSaysItsInstruction)
{
    take(Guidance{.capability = Capability::minimal_mode, .mode = Teaching::guide});
    walkthrough([](Vael& v) {
        // A failed assert leaves this lambda but not the test, so it guards the reads inside the
        // lambda and not those after it.
        ASSERT_TRUE(VaelTestView::of(v).walkthrough);
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->demonstration);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->text, "Open Options, then choose Minimal Mode.");
        EXPECT_EQ(VaelTestView::of(v).walkthrough->target, "editor.options");
        ASSERT_TRUE(VaelTestView::of(v).spotlight);
        EXPECT_EQ(VaelTestView::of(v).spotlight->target, "editor.options");
        EXPECT_EQ(v.said(), "Open Options, then choose Minimal Mode.");
    });
    // A look that finds the same instruction at another control moves the spotlight there.
    walkthrough([](Vael& v) {
        // The state is put wrong by hand, with another control as target and no spotlight, so that
        // the correction can come from nothing but a fresh look at the screen.
        VaelTestView::of(v).walkthrough->target = "editor.chat";
        VaelTestView::of(v).spotlight.reset();
    });
    frame();
    frame();
    EXPECT_EQ(walkthrough([](Vael& v) { return VaelTestView::of(v).spotlight ? VaelTestView::of(v).spotlight->target : std::string("none"); }), "editor.options")
        << "the look after the frame put the pointer back";
}

TEST_F(GuideTest, APausedGuideResumesWithTheSameCapabilityAndOtherGuidanceReplacesIt)
{
    take(Guidance{.capability = Capability::appearance, .mode = Teaching::guide});
    with_vael([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) { v.pause_walkthrough(c); });
    // Pausing sets the spotlight aside in kept_spotlight; resuming must empty it again.
    EXPECT_EQ(walkthrough([](Vael& v) { return VaelTestView::of(v).walkthrough->kept_spotlight.has_value(); }), true);
    // "again" serves as a marker: it would turn up in the walkthrough's guidance if this one had
    // replaced the paused one.
    take(Guidance{.capability = Capability::appearance, .mode = Teaching::guide, .instruction = "again"});
    walkthrough([](Vael& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->status, Status::running);
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->kept_spotlight);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->text, "Open Options, then Appearance.") << "the instruction is presented afresh";
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->guidance.instruction) << "resumed, not replaced";
    });
    // Another capability doesn't resume what is there but starts a walkthrough of its own.
    take(Guidance{.capability = Capability::theme, .mode = Teaching::guide});
    EXPECT_EQ(walkthrough([](Vael& v) { return VaelTestView::of(v).walkthrough->guidance.capability; }), Capability::theme);
}

TEST_F(GuideTest, ACapabilityWithARecipeIsPlayedAndAnEmptyRecipePlaysToCompletion)
{
    // The mode is left at its default, which gives a demonstration here, unlike the guide mode
    // asked for above.
    take(Guidance{.capability = Capability::caret});
    EXPECT_TRUE(walkthrough([](Vael& v) { return VaelTestView::of(v).walkthrough->demonstration.has_value(); }));

    // Search demonstrates nothing: played, it is complete at once.
    with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
        // Taken from the place now shown, so the player finds itself where it started. The next
        // test uses a fence that can't match.
        auto const fence = demonstration::Fence::of(workspace->read(c).vael_context(window, c));
        VaelTestView::of(v).walkthrough = begin(Guidance{.capability = Capability::search}, true, fence, std::nullopt);
        v.play_demonstration(window, c);
    });
    // Ten turns of 50 ms give the player half a second, with a frame after each, to run to its
    // end.
    for (int i = 0; i < 10; ++i) {
        cx->advance_clock(50ms);
        frame();
    }
    walkthrough([](Vael& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->status, Status::complete);
        // The player's task must be dropped as well, not just the status changed.
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->task);
    });
}

TEST_F(GuideTest, ADemonstrationStartedElsewhereStopsPausedWithItsSentence)
{
    with_vael([&](Vael& v, vorn::Window& window, vorn::Context<Vael>& c) {
        // The fence names the library while a page is open, so the place doesn't match from the
        // first look. Search plays to completion when the fence fits, as the test before shows, so
        // the pause can come from the fence alone.
        VaelTestView::of(v).walkthrough = begin(Guidance{.capability = Capability::search}, true, demonstration::Fence{.route = "/library"}, std::nullopt);
        // Put up by hand so that there is a spotlight for the pause to take down.
        VaelTestView::of(v).spotlight = Spotlight{"editor.options", util::SharedString::from_static("Options."), std::nullopt};
        v.play_demonstration(window, c);
    });
    for (int i = 0; i < 10; ++i) {
        cx->advance_clock(50ms);
        frame();
    }
    walkthrough([](Vael& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->status, Status::paused);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->text, demonstration::sentences::changed);
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->target);
        EXPECT_FALSE(VaelTestView::of(v).spotlight);
        // The sentence has to be said as well as stored in the walkthrough, or the writer wouldn't
        // learn why it stopped.
        EXPECT_EQ(v.said(), std::string(demonstration::sentences::changed));
    });
}

}  // namespace
}  // namespace workspace::vael::guidance
