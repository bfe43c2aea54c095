// The walkthrough record on a companion without a workspace: which guidance demonstrates, the
// captions a demonstration presents, pausing, what the companion points at and the press span.

#include <memory>

#include <gtest/gtest.h>

#include "ui/press.h"
#include "vorn/window/window.h"
#include "companion/guidance/demonstration/press/pressing.h"
#include "companion/guidance/demonstration/scene.h"
#include "workspace/vael/tests/vael_fixture.h"
#include "companion/tests/vael_view.h"

namespace workspace::vael::guidance {
namespace {

using namespace std::chrono_literals;
using api::vael::command::Teaching;
using api::vael::context::Capability;
using api::vael::context::Guidance;
using vorn::px;

// A walkthrough that demonstrates: the second argument asks for a demonstration, the fence holds a
// route and no page or revision, and "p" is the project it belongs to.
Walkthrough demonstrating()
{
    return begin(Guidance{.capability = Capability::minimal_mode}, true, demonstration::Fence{.route = "/projects/p/pages/1"}, "p");
}

// The counterpart that only guides: no demonstration, an empty fence and no project. The tests use
// it to show what a walkthrough without a player leaves alone.
Walkthrough guiding()
{
    return begin(Guidance{.capability = Capability::appearance, .mode = Teaching::guide}, false, {}, std::nullopt);
}

// Step 2 of 3 and the title are fixed, and the label "Vael · 2 of 3 · Minimal Mode" expected below
// is made from them. Target and caption come in as plain pointers and are copied through
// std::string, while the title is a literal that lasts as long as the program.
demonstration::Scene scene(char const* target, char const* caption)
{
    return demonstration::Scene{.step = 2,
                                .steps = 3,
                                .target = util::SharedString(std::string(target)),
                                .caption = util::SharedString(std::string(caption)),
                                .title = util::SharedString::from_static("Minimal Mode")};
}

// The answer depends on the capability, the mode asked for and whether the page is compact. No
// mode counts as a wish for a demonstration, and Teaching::guide turns it off.
TEST(WalkthroughTest, GuidanceDemonstratesUnlessItAsksToGuideOrThePageIsCompact)
{
    struct Case {
        Capability capability;
        std::optional<Teaching> mode;
        bool compact;
        bool demonstrates;
    };
    // Some capabilities do not demonstrate on a compact page even when asked to: scene_delete with
    // Teaching::demonstrate is false there, as is rewrite with no mode. Minimal Mode and
    // appearance still do. Search, whose recipe has no steps, does not demonstrate even on a full
    // page.
    Case const cases[] = {
        {Capability::minimal_mode, std::nullopt, false, true},
        {Capability::minimal_mode, Teaching::demonstrate, true, true},
        {Capability::minimal_mode, Teaching::guide, false, false},
        {Capability::search, Teaching::demonstrate, false, false},
        {Capability::rewrite, std::nullopt, false, true},
        {Capability::rewrite, std::nullopt, true, false},
        {Capability::scene_delete, Teaching::demonstrate, true, false},
        {Capability::appearance, std::nullopt, true, true},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(demonstrates(Guidance{.capability = c.capability, .mode = c.mode}, c.compact), c.demonstrates)
            << static_cast<int>(c.capability) << " compact " << c.compact;
    }
}

// At the start a walkthrough is running but has no text and no target; those come with the first
// scene presented. holds() is true for the one with a demonstration and false for the one that
// only guides.
TEST(WalkthroughTest, ANewWalkthroughRunsEmptyWithItsDemonstrationAtStepZero)
{
    auto const walkthrough = demonstrating();
    EXPECT_EQ(walkthrough.status, Status::running);
    EXPECT_TRUE(walkthrough.text.empty());
    EXPECT_FALSE(walkthrough.target);
    ASSERT_TRUE(walkthrough.demonstration);
    EXPECT_EQ(walkthrough.demonstration->project, "p");
    EXPECT_EQ(walkthrough.demonstration->guidance.capability, Capability::minimal_mode);
    EXPECT_EQ(walkthrough.demonstration->steps_completed, 0u);
    EXPECT_TRUE(walkthrough.holds());
    EXPECT_FALSE(guiding().holds());
    EXPECT_EQ((Presented{util::SharedString::from_static("Minimal Mode"), 2, 3}.label()), "Vael · 2 of 3 · Minimal Mode");
}

// A fence is equal to another when route, page id and revision all agree. The context is changed
// one field at a time so that a difference can be put down to that field.
TEST(WalkthroughTest, FencesDifferByRouteOrPageOrRevisionOnly)
{
    api::vael::context::Context context;
    context.route = "/projects/p/pages/1";
    context.document.emplace();
    context.document->page_id = "page-1";
    context.document->revision = "7";
    context.document->selection_from = 3;
    auto const fence = demonstration::Fence::of(context);
    EXPECT_EQ(fence, (demonstration::Fence{"/projects/p/pages/1", "page-1", "7"}));
    // A selection must not count, since a demonstration such as Rewrite's selects text itself and
    // would otherwise seem to have moved to another place.
    context.document->selection_to = 9;
    EXPECT_EQ(demonstration::Fence::of(context), fence) << "a selection is not another place";
    context.document->revision = "8";
    EXPECT_NE(demonstration::Fence::of(context), fence);
    // With no document open, page and revision are empty and the route alone identifies the place.
    context.document.reset();
    EXPECT_EQ(demonstration::Fence::of(context), (demonstration::Fence{"/projects/p/pages/1", std::nullopt, std::nullopt}));
}

class WalkthroughRecordTest : public fixture::VaelEntityTest {};

// Presenting a scene sets the walkthrough's text, target and label and also the companion's
// spotlight, and the two must agree on control and caption.
TEST_F(WalkthroughRecordTest, APresentedSceneIsSaidAtItsControlAndClearsTheDragPoint)
{
    make();
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).walkthrough = demonstrating();
        // A drag point and the hidden flag are set first so that their clearing can be seen; with
        // their usual values the checks below would pass even if present() ignored them.
        VaelTestView::of(v).walkthrough->drag_point = vorn::Point<vorn::Pixels>{px(5), px(6)};
        VaelTestView::of(v).hidden = true;
        v.present(scene("editor.options", "Options holds the page's look."), c);
    });
    read([](Vael const& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->text, "Options holds the page's look.");
        EXPECT_EQ(VaelTestView::of(v).walkthrough->target, "editor.options");
        ASSERT_TRUE(VaelTestView::of(v).walkthrough->presented);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->presented->label(), "Vael · 2 of 3 · Minimal Mode");
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->drag_point);
        // Checked before the spotlight is dereferenced. A failed ASSERT inside a lambda leaves
        // just that lambda, so the test itself goes on.
        ASSERT_TRUE(VaelTestView::of(v).spotlight);
        EXPECT_EQ(VaelTestView::of(v).spotlight->target, "editor.options");
        EXPECT_EQ(VaelTestView::of(v).spotlight->caption.view(), "Options holds the page's look.");
        EXPECT_FALSE(VaelTestView::of(v).hidden);
    });
}

// A scene may already be on its way when the writer pauses. present() must drop it then, or the
// text would move on under a walkthrough that says it is paused.
TEST_F(WalkthroughRecordTest, ASceneArrivingAfterThePauseChangesNothing)
{
    make();
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).walkthrough = demonstrating();
        VaelTestView::of(v).walkthrough->text = "Paused here.";
        v.pause_walkthrough(c);
        v.present(scene("editor.minimal", "Minimal Mode hides everything else."), c);
    });
    read([](Vael const& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->text, "Paused here.");
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->presented);
        EXPECT_FALSE(VaelTestView::of(v).spotlight);
    });
}

TEST_F(WalkthroughRecordTest, PausingStopsThePlayerAndKeepsWhatWasPointedAt)
{
    make();
    auto finished = std::make_shared<bool>(false);
    update([&](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).walkthrough = demonstrating();
        VaelTestView::of(v).walkthrough->task = c.spawn([finished](vorn::WeakEntity<Vael>, vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(1s);
            *finished = true;
        });
        v.present(scene("editor.options", "Options first."), c);
        v.pause_walkthrough(c);
    });
    // Two seconds go past the player's one-second timer, and the next line runs whatever is ready.
    // A task that was still alive would have set the flag by then, so false means it was cancelled
    // and not merely late.
    cx->advance_clock(2s);
    cx->run_until_parked();
    EXPECT_FALSE(*finished) << "the player stopped where it was";
    read([](Vael const& v) {
        EXPECT_EQ(VaelTestView::of(v).walkthrough->status, Status::paused);
        EXPECT_FALSE(VaelTestView::of(v).walkthrough->task);
        EXPECT_FALSE(VaelTestView::of(v).spotlight);
        ASSERT_TRUE(VaelTestView::of(v).walkthrough->kept_spotlight);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->kept_spotlight->target, "editor.options");
    });

    // Pausing again, or a finished walkthrough, keeps what there is.
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        // The spotlight is already empty at this point. A second pause that simply moved it again
        // would replace the kept one with nothing.
        v.pause_walkthrough(c);
        EXPECT_TRUE(VaelTestView::of(v).walkthrough->kept_spotlight);
        // A completed walkthrough is not turned back into a paused one, and its last spotlight
        // stays up.
        VaelTestView::of(v).walkthrough->status = Status::complete;
        VaelTestView::of(v).spotlight = Spotlight{"editor.minimal", util::SharedString::from_static("Done."), std::nullopt};
        v.pause_walkthrough(c);
        EXPECT_EQ(VaelTestView::of(v).walkthrough->status, Status::complete);
        EXPECT_TRUE(VaelTestView::of(v).spotlight);
    });
}

// pointing_at() prefers the companion's current spotlight and falls back to the one kept by the
// pause. The fallback is held back while a turn is running and talking, so that the old pointer
// does not compete with the new answer.
TEST_F(WalkthroughRecordTest, APausedWalkthroughPointsAgainOnlyOnceTheTurnIsQuiet)
{
    make();
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>& c) {
        VaelTestView::of(v).walkthrough = guiding();
        VaelTestView::of(v).spotlight = Spotlight{"editor.options", util::SharedString::from_static("Open Options."), std::nullopt};
        v.pause_walkthrough(c);
    });
    auto pointed = [&] {
        return read([](Vael const& v) {
            auto const at = v.pointing_at();
            return at ? at->target : std::string("nothing");
        });
    };
    EXPECT_EQ(pointed(), "editor.options") << "no turn";
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
        VaelTestView::of(v).turn.emplace("run-1", api::vael::SubmissionMode::guide);
        VaelTestView::of(v).turn->state = api::vael::run::RunState::running;
        // Streamed text in a running turn is what makes it one that is still talking.
        VaelTestView::of(v).turn->streamed = "Let me";
    });
    EXPECT_EQ(pointed(), "nothing") << "a turn still talking";
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).turn->state = api::vael::run::RunState::succeeded; });
    EXPECT_EQ(pointed(), "editor.options") << "the turn ended";
    update([](Vael& v, vorn::Window&, vorn::Context<Vael>&) {
        // A kept spotlight on editor.options exists as well, so this shows which of the two wins.
        VaelTestView::of(v).spotlight = Spotlight{"app.search", util::SharedString::from_static("Search."), std::nullopt};
    });
    EXPECT_EQ(pointed(), "app.search") << "what the companion points at now comes first";
}

// The pressing flag marks the span of a press made by the player, from the call with true to the
// call with false. A walkthrough that only guides has no player, so the first call must leave its
// flag down.
TEST_F(WalkthroughRecordTest, OnlyADemonstrationMarksItsOwnPress)
{
    make();
    for (bool const demonstration : {false, true}) {
        // Both passes begin with a fresh walkthrough, so the flag of one cannot carry over into
        // the other.
        update([&](Vael& v, vorn::Window&, vorn::Context<Vael>&) { VaelTestView::of(v).walkthrough = demonstration ? demonstrating() : guiding(); });
        cx->update([&](vorn::App& app) { demonstration::press::pressing(vael->downgrade(), true, app); });
        EXPECT_EQ(read([](Vael const& v) { return VaelTestView::of(v).walkthrough->pressing; }), demonstration);
        cx->update([&](vorn::App& app) { demonstration::press::pressing(vael->downgrade(), false, app); });
        EXPECT_FALSE(read([](Vael const& v) { return VaelTestView::of(v).walkthrough->pressing; }));
    }
}

}  // namespace
}  // namespace workspace::vael::guidance
