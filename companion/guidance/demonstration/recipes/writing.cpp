// The checks and appearance recipes.

#include "companion/guidance/demonstration/recipes/writing.h"

#include "companion/guidance/demonstration/recipes/acting.h"

namespace workspace::vael::guidance::demonstration::recipes::writing {

namespace {

using namespace std::chrono_literals;

namespace looks_said {
// The captions announce what the step does next, so a change to a step needs its caption read
// again: this one promises the panel that checks_1 opens straight after showing it.
constexpr std::string_view checks = "Checks reviews your writing for issues you may want to fix. I\u2019ll open the panel so "
                                    "you can see the available checks.";
constexpr std::string_view run = "Let\u2019s check spelling and grammar first. This reads the page and finds possible issues; "
                                 "running a check doesn\u2019t change your writing.";
constexpr std::string_view result = "Here\u2019s the result. Review the issues in your writing and decide which suggestions to "
                                    "use. The other checks cover clarity, word choice, dialogue, and character perspective.";
// Becomes the error of checks_3, not a caption with a target, because a failed check leaves no
// result to point at.
constexpr std::string_view failed =
    "The check couldn\u2019t finish. Check its message in the panel; I won\u2019t rerun it automatically.";
constexpr std::string_view still_running =
    "The check is still running. When the result appears, resume to review it together.";
constexpr std::string_view appearance = "Appearance changes how your writing looks in the editor. I\u2019ll open the font, "
                                        "size, and layout controls.";
constexpr std::string_view font = "Choose the typeface you find comfortable to write in. I\u2019ll open the list without "
                                  "changing your current font.";
constexpr std::string_view fonts = "Pick a font here to update the editor\u2019s appearance. This affects your reading and "
                                   "writing view, not the words in your manuscript.";
constexpr std::string_view size = "Size changes how large your writing appears. You can also adjust alignment below it.";
constexpr std::string_view width = "Width controls the length of the writing lines. Choose the width that feels comfortable. "
                                   "All these controls use your normal appearance preferences.";
}  // namespace looks_said

// Handed to the wait in checks_3 together with still_running, the sentence that asks the writer to
// resume later.
constexpr vorn::Duration result_limit = 45s;

Acted checks_1(Flow flow)
{
    auto open = flow.has("editor.checks.panel");
    // Two cases end the step here: the look itself failed, or the panel is already on screen. Only
    // a window without the panel gets the caption and the act below.
    if (!open || *open) {
        co_return ended(open);
    }
    if (auto shown = co_await show(flow, "editor.checks", looks_said::checks); !shown) {
        co_return shown;
    }
    co_return co_await flow.act(Act{Named::Checks});
}

// The run goes through flow.request, not flow.act as in checks_1, and flow.requested() is the
// guard that pairs with it. Swapping the request for a plain act would leave the guard with
// nothing to test.
Acted checks_2(Flow flow)
{
    // A resumed demonstration never runs the check again.
    if (flow.requested()) {
        co_return Outcome<>{};
    }
    if (auto shown = co_await show(flow, "editor.checks.run.critical_mistakes", looks_said::run); !shown) {
        co_return shown;
    }
    co_return co_await flow.request(Act{Named::CriticalMistakes});
}

Acted checks_3(Flow flow)
{
    // The error is looked for first: with both on screen, the check did not finish.
    bool failed = false;
    auto finished = co_await flow.wait(result_limit, say(looks_said::still_running), [&failed](instructions::Glance const& glance) {
        failed = glance.ready("editor.checks.error") != nullptr;
        return failed || glance.ready("editor.checks.result") != nullptr;
    });
    // Must come before the test of `failed`: a wait that ended without an outcome is passed on as
    // it is, whatever the last look stored.
    if (!finished) {
        co_return finished;
    }
    if (failed) {
        co_return std::unexpected(say(looks_said::failed));
    }
    co_return co_await show(flow, "editor.checks.result", looks_said::result);
}

Acted appearance_1(Flow flow)
{
    return show_and_press(flow, "editor.appearance", looks_said::appearance, Wanted::on);
}

// The font control is pressed twice: on, so that the options exist to be pointed at, and off, so
// that the list closes without a font being picked.
Acted appearance_2(Flow flow)
{
    if (auto shown = co_await show(flow, "editor.appearance.font", looks_said::font); !shown) {
        co_return shown;
    }
    if (auto opened = co_await press(flow, "editor.appearance.font", Wanted::on); !opened) {
        co_return opened;
    }
    if (auto shown = co_await show(flow, "editor.appearance.font.options", looks_said::fonts); !shown) {
        co_return shown;
    }
    co_return co_await press(flow, "editor.appearance.font", Wanted::off);
}

Acted appearance_3(Flow flow) { co_return co_await show(flow, "editor.appearance.size", looks_said::size); }

Acted appearance_4(Flow flow) { co_return co_await show(flow, "editor.appearance.width", looks_said::width); }

}  // namespace

// The position in the list is what a resume counts by: with 2 steps completed, play starts at
// checks_3, which only waits and shows. Inserting or reordering steps changes where a resumed
// demonstration picks up.
Recipe checks() { return {step(checks_1), step(checks_2), step(checks_3)}; }

Recipe appearance() { return {step(appearance_1), step(appearance_2), step(appearance_3), step(appearance_4)}; }

}  // namespace workspace::vael::guidance::demonstration::recipes::writing
