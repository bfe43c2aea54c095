/*
 * Checks the rules behind a run on plain values and hand-made times, with no window, editor or
 * executor. The proximity tests feed a `Pointer` moves and presses, then read what `follow` says
 * about the rest timer and which level results. The reveal and plan tests follow text from the
 * queue to the shown part and on to the spacing that fits the page. The look tests turn distance
 * and time into a level, a blend and a pulse, and last check how long the pulse may wait between
 * frames.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "assist/caret/plan.h"
#include "assist/caret/proximity.h"
#include "assist/caret/reveal.h"
#include "assist/caret/view.h"

// The pure rules of a continuation run: the pointer's nearness, the reveal of streamed text, its
// shaping for the page, and the caret look.
namespace assist::caret {
namespace {

using namespace std::chrono_literals;

// Times count from the clock's zero and matter only relative to each other within a test.
vorn::Instant at(std::chrono::milliseconds ms) { return vorn::Instant(ms); }

TEST(CaretProximity, TheTriggerShowsAfterARestInsideTheCircle)
{
    proximity::Pointer pointer;
    proximity::Point const caret{100.0f, 100.0f};
    // Entering the circle starts the rest; moving on inside it keeps the same timer.
    pointer.moved({110.0f, 100.0f}, caret, false, at(0ms));
    // The last argument says whether a rest timer is already running: false gives `Start` here,
    // and true gives `Keep` below, so small moves don't restart the wait.
    EXPECT_EQ(pointer.follow(false, at(0ms), false), proximity::Rest::Start);
    pointer.moved({105.0f, 100.0f}, caret, false, at(100ms));
    EXPECT_EQ(pointer.follow(false, at(100ms), true), proximity::Rest::Keep);
    // The test ends the rest by hand at 180 ms. That is only 80 ms after the last move, since the
    // wait counts from entering the circle.
    pointer.rested(false, at(180ms));
    EXPECT_EQ(pointer.level, proximity::Shown);

    // Both limits are inclusive: 20.0 still starts a rest and 20.5 does not, 80.0 is still `Near`
    // and 80.5 is `Away`. These sums are exact in a float, so rounding cannot move a case across
    // its limit.
    struct Case {
        float distance;
        std::uint8_t level;
        proximity::Rest rest;
    } const cases[] = {{20.0f, proximity::Near, proximity::Rest::Start},
                       {20.5f, proximity::Near, proximity::Rest::Cancel},
                       {80.0f, proximity::Near, proximity::Rest::Cancel},
                       {80.5f, proximity::Away, proximity::Rest::Cancel}};
    for (auto const& c : cases) {
        // A fresh pointer for each case keeps the level of one distance from carrying over to the
        // next.
        proximity::Pointer p;
        p.moved({caret.x + c.distance, caret.y}, caret, false, at(0ms));
        EXPECT_EQ(p.follow(false, at(0ms), false), c.rest) << c.distance;
        EXPECT_EQ(p.level, c.level) << c.distance;
    }
}

TEST(CaretProximity, PressesAndDragsKeepItQuiet)
{
    proximity::Point const caret{0.0f, 0.0f};
    proximity::Pointer pointer;
    pointer.moved({5.0f, 0.0f}, caret, false, at(0ms));
    pointer.press(at(10ms));
    // The pointer is 5 from the caret, well inside the circle, so only the press can cause this
    // `Cancel`.
    EXPECT_EQ(pointer.follow(false, at(10ms), false), proximity::Rest::Cancel);
    pointer.release(at(20ms));
    EXPECT_FALSE(pointer.pressed);
    // Still inside the quiet time of the release.
    pointer.moved({5.0f, 0.0f}, caret, false, at(200ms));
    EXPECT_EQ(pointer.follow(false, at(200ms), false), proximity::Rest::Cancel);
    // This is 261 ms after the release, while the refused move above came 180 ms after it, so the
    // quiet time must end between the two.
    pointer.moved({5.0f, 0.0f}, caret, false, at(281ms));
    EXPECT_EQ(pointer.follow(false, at(281ms), false), proximity::Rest::Start);
    // A drag hides it again; a blocked caret place keeps it away however close.
    pointer.moved({4.0f, 0.0f}, caret, true, at(300ms));
    EXPECT_EQ(pointer.level, proximity::Away);
    pointer.moved({4.0f, 0.0f}, caret, false, at(600ms));
    // The first argument marks the caret place as blocked. It wins over a distance of 4 and also
    // brings the level down to `Away`.
    EXPECT_EQ(pointer.follow(true, at(600ms), false), proximity::Rest::Cancel);
    EXPECT_EQ(pointer.level, proximity::Away);
    // A release without a press changes nothing.
    proximity::Pointer idle;
    idle.release(at(0ms));
    EXPECT_FALSE(idle.quiet_until);
}

TEST(CaretReveal, TheLastClusterWaitsAndAFinalTextReconciles)
{
    reveal::Reveal r;
    r.queued = "tid";
    // With "tid" queued only "ti" may go, because the "d" could still be joined by a later code
    // point. After "es" arrives the queue is "des": two clusters may go while the stream is open,
    // and three once it is over.
    EXPECT_EQ(r.revealable(false), 2u);
    r.reveal(2);
    r.queued += "es";
    EXPECT_EQ(r.shown, "ti");
    EXPECT_EQ(r.revealable(false), 2u);
    EXPECT_EQ(r.revealable(true), 3u);

    // The final text is matched against what is shown, not against the queue. "ti" begins
    // "tides.", so "des." replaces the queue even when that held "xx". "to" does not, so the shown
    // text is dropped and the whole final text is queued. With nothing shown or queued the final
    // text is not brought in, and an empty final text leaves both parts alone.
    struct Case {
        char const* shown;
        char const* queued;
        char const* final;
        char const* shown_after;
        char const* queued_after;
    } const cases[] = {
        {"ti", "des", "tides.", "ti", "des."},
        {"ti", "xx", "tides.", "ti", "des."},
        {"to", "", "tides.", "", "tides."},
        {"", "", "tides.", "", ""},
        {"ti", "de", "", "ti", "de"},
    };
    for (auto const& c : cases) {
        reveal::Reveal each{c.shown, c.queued, c.final};
        each.queue_final_rest();
        EXPECT_EQ(each.shown, c.shown_after) << c.final;
        EXPECT_EQ(each.queued, c.queued_after) << c.final;
    }
    // A cluster of several code points moves whole.
    reveal::Reveal flags{"", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7x", ""};
    // The count is in clusters, not bytes or code points: one step moves both four-byte code
    // points and leaves the "x" queued.
    flags.reveal(1);
    EXPECT_EQ(flags.shown, "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
}

TEST(CaretPlan, ShapingJoinsTheTextToThePage)
{
    // `before` and `after` are the page's text on either side of the caret. Mode decides whether
    // they matter: between "a" and "b", mode 0 shapes "x" to nothing, while mode 2 ignores the
    // neighbours and only trims.
    struct Case {
        char const* name;
        char const* text;
        std::uint8_t mode;
        char const* before;
        char const* after;
        char const* shaped;
    } const cases[] = {
        {"a first paragraph only, a space after the stop", "The tide rose.\n\nLater.", 0, ".", "", " The tide rose."},
        {"a line break and double spaces", "a\n b  c", 0, "", "", "a b c"},
        {"no space after an opening parenthesis", "aside", 0, "(", "", "aside"},
        {"a straight quote opens in mode 0", "Go", 0, "\"", "", "Go"},
        {"but not in mode 1", "Go", 1, "\"", "", " Go"},
        {"a comma joins the word before", ", then", 0, "d", "", ", then"},
        {"before a word, a space after", "the", 0, " ", "sea", "the "},
        {"a full stop needs none after", "ends.", 0, " ", "sea", "ends."},
        {"inside a word nothing", "x", 0, "a", "b", ""},
        {"its own paragraph is trimmed", "  New paragraph.  ", 2, "a", "b", "New paragraph."},
        {"blank shapes to empty", " \n ", 0, "a", "", ""},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(plan::shaped(c.text, c.mode, c.before, c.after), c.shaped) << c.name;
    }
    // Neither the intent nor the set decides alone. Intent 8 gives 0 after a sentence but 2 at a
    // paragraph edge, and inside a sentence intent 11 gives 1 where intent 0 gives 0.
    EXPECT_EQ(plan::mode_for(3, plan::IntentSet::ParagraphEdge), 2u);
    EXPECT_EQ(plan::mode_for(8, plan::IntentSet::AfterSentence), 0u);
    EXPECT_EQ(plan::mode_for(8, plan::IntentSet::ParagraphEdge), 2u);
    EXPECT_EQ(plan::mode_for(6, plan::IntentSet::ByDialogue), 1u);
    EXPECT_EQ(plan::mode_for(6, plan::IntentSet::AfterSentence), 0u);
    EXPECT_EQ(plan::mode_for(11, plan::IntentSet::InsideSentence), 1u);
    EXPECT_EQ(plan::mode_for(0, plan::IntentSet::InsideSentence), 0u);
}

TEST(CaretLook, LevelsFollowTheDistanceAndTheMenu)
{
    proximity::Pointer pointer;
    // The level is set by hand, so the cases below vary only the distance, the menu and whether
    // the trigger can open. An open menu gives 3, but not when the trigger cannot open: that gives
    // 0 whatever else holds.
    pointer.level = proximity::Shown;
    proximity::Point const centre{50.0f, 50.0f};
    struct Case {
        float dx;
        bool menu;
        bool can_open;
        std::uint8_t level;
    } const cases[] = {{15.0f, false, true, 2}, {21.0f, false, true, 1}, {81.0f, false, true, 0}, {15.0f, true, true, 3},
                       {15.0f, true, false, 0}};
    for (auto const& c : cases) {
        pointer.position = proximity::Point{centre.x + c.dx, centre.y};
        EXPECT_EQ(view::look_level(c.can_open, c.menu, pointer, centre), c.level) << c.dx;
    }
    EXPECT_EQ(view::look_of(0, 18.0f, 16.0f), (view::Look{2.0f, 18.0f, 0.0f, 0.0f}));
    EXPECT_EQ(view::look_of(2, 24.0f, 16.0f), (view::Look{4.0f, 24.0f, 0.6f, 12.0f}));
    // At level 3 the line height of 24 gives a bar of 12, where level 2 keeps the full 24.
    EXPECT_EQ(view::look_of(3, 24.0f, 16.0f), (view::Look{2.0f, 12.0f, 0.4f, 6.0f}));
}

TEST(CaretLook, TransitionsLast180MsAndTheRestingBarPulsesOnceASecond)
{
    view::LookChange const change{at(1000ms), 1, 2};
    auto const start = view::progress(change, at(1000ms), false);
    EXPECT_TRUE(start.animating);
    EXPECT_NEAR(start.value, 0.0f, 1e-6f);
    auto const middle = view::progress(change, at(1090ms), false);
    EXPECT_TRUE(middle.animating);
    // 1090 ms is half of the 180 ms, yet the value is already past one half, so the curve is ahead
    // of a straight line here.
    EXPECT_GT(middle.value, 0.5f);
    auto const done = view::progress(change, at(1180ms), false);
    EXPECT_FALSE(done.animating);
    // The end is compared exactly, so a finished transition leaves no remainder of the old look.
    EXPECT_EQ(done.value, 1.0f);
    EXPECT_FALSE(view::progress(change, at(1000ms), true).animating);
    // A time before the change counts as its start, not as negative progress.
    EXPECT_EQ(view::progress(change, at(500ms), false).value, view::curve(0.0f));
    auto const widened = view::between(view::look_of(1, 18.0f, 16.0f), view::look_of(2, 18.0f, 16.0f), 0.5f);
    EXPECT_FLOAT_EQ(widened.width, 3.0f);
    EXPECT_NEAR(view::pulse(0.0), 1.0f, 1e-5f);
    EXPECT_NEAR(view::pulse(0.5), 0.0f, 1e-5f);
    EXPECT_NEAR(view::pulse(1.0), 1.0f, 1e-5f);
    // 2.25 s and 0.25 s are the same point of the one-second cycle, so the pulse can be given any
    // number of elapsed seconds.
    EXPECT_NEAR(view::pulse(2.25), view::pulse(0.25), 1e-5f);
    EXPECT_LT(view::pulse(0.25), 1.0f);
}

// The resting bar draws a frame each tick through a fade's steep middle and waits longer at its
// slow ends, where a tick would change nothing the writer sees; every wait reaches a visible change.
TEST(CaretLook, PulseFramesFollowHowFastTheBarFades)
{
    using namespace std::chrono_literals;
    struct Case {
        double seconds;
        bool one_tick;
    };
    for (auto const& [seconds, one_tick] : {
             Case{0.05, true},   // fading out fast
             Case{0.55, true},   // coming back in fast
             Case{0.42, false},  // all but gone
             Case{0.92, false},  // all but whole
         }) {
        SCOPED_TRACE(seconds);
        std::chrono::milliseconds const wait = view::pulse_wait(seconds);
        EXPECT_EQ(wait == proximity::blink_tick, one_tick);
        EXPECT_EQ(wait.count() % proximity::blink_tick.count(), 0);
        // The fade out and back takes one second, so a longer wait would skip a whole cycle.
        EXPECT_LE(wait, 1s);
        double const next = seconds + std::chrono::duration<double>(wait).count();
        // The opacity at the end of the wait must differ from the present one by at least
        // `pulse_step`, or the frame would be drawn for nothing.
        EXPECT_GE(std::abs(view::pulse(next) - view::pulse(seconds)), view::pulse_step);
        // Nor does it wait past the first tick that shows such a change.
        double const before = next - std::chrono::duration<double>(proximity::blink_tick).count();
        // One tick before the end, the change must still be too small, which makes the wait the
        // shortest that works. For a one-tick wait that earlier moment is the start itself, so
        // there is nothing to check.
        if (!one_tick) {
            EXPECT_LT(std::abs(view::pulse(before) - view::pulse(seconds)), view::pulse_step);
        }
    }
}

}  // namespace
}  // namespace assist::caret
