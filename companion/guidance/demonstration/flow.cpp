// The demonstration engine every recipe step drives.

#include "companion/guidance/demonstration/flow.h"

#include <algorithm>
#include <limits>

#include "util/log.h"
#include "companion/guidance/demonstration/fence.h"
#include "companion/guidance/walkthrough.h"
#include "companion/vael.h"
#include "companion/host/host.h"

namespace workspace::vael::guidance::demonstration {

namespace {

using namespace std::chrono_literals;
using instructions::Glance;

// Looks at the window, waits on it and shows captions for the recipe steps. Waits are polling
// loops over the executor's clock, and most looks pass through glance, which compares the present
// place with the demonstration's fence. Showing a caption chains these pieces: wait for the
// control, bring it into view, mark a passage if asked, present the scene, wait for arrival, then
// pause for reading. The first refusal ends the chain and is passed up unchanged.
constexpr vorn::Duration control_limit = 10s;
constexpr vorn::Duration poll = 50ms;
// With these three values the pause grows only between 12 words (2.4 s) and 30 words (6 s).
constexpr vorn::Duration per_word = 200ms;
constexpr vorn::Duration shortest_read = 2400ms;
constexpr vorn::Duration longest_read = 6s;

// Counts runs of bytes between ASCII whitespace, so "one  two\n" gives 2 and an empty text 0.
// Punctuation stays part of its word.
std::uint32_t words(std::string_view text)
{
    std::uint32_t count = 0;
    bool inside = false;
    for (char const c : text) {
        bool const space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
        // A word is counted at its first byte only; the limit keeps the count from wrapping round
        // to zero.
        if (!space && !inside && count < std::numeric_limits<std::uint32_t>::max()) {
            ++count;
        }
        inside = !space;
    }
    return count;
}

// Polls until the test holds. A refused glance ends the wait at once with its own sentence, while
// running out of time gives the caller's refusal.
Acted waiting(Flow flow, vorn::Duration limit, Refusal refusal, std::function<bool(Glance const&)> test)
{
    auto const& clock = flow.window().app().background_executor();
    auto const deadline = clock.now() + limit;
    for (;;) {
        auto looked = flow.glance();
        if (!looked) {
            co_return std::unexpected(looked.error());
        }
        // Tested before the deadline, so a condition that already holds succeeds even with a limit
        // of zero, and one last look is taken after the time is up.
        if (test(*looked)) {
            co_return Outcome<>{};
        }
        if (clock.now() >= deadline) {
            co_return std::unexpected(refusal);
        }
        co_await clock.timer(poll);
    }
}

// Asks the companion directly instead of going through glance, so the fence is not compared during
// this wait.
Acted arriving(Flow flow)
{
    auto const& clock = flow.window().app().background_executor();
    auto const deadline = clock.now() + control_limit;
    for (;;) {
        auto here = flow.window().update([&](vorn::Window& window, vorn::App& app) {
            auto companion = flow.vael().upgrade();
            return companion && companion->read(app).has_arrived(window, app);
        });
        if (!here) {
            co_return std::unexpected(stopped(here.error().message()));
        }
        if (*here) {
            co_return Outcome<>{};
        }
        if (clock.now() >= deadline) {
            co_return std::unexpected(say(sentences::unreached));
        }
        co_await clock.timer(poll);
    }
}

Acted showing(Flow flow, Shown shown, util::SharedString target, util::SharedString caption)
{
    // Comes before reveal and the marking, so that a control which never appears refuses before
    // anything on screen is changed.
    if (auto ready = co_await flow.ready(target.str()); !ready) {
        co_return ready;
    }
    // The writer sees the control the caption is about, not a pointer gone past the window's edge.
    if (auto shown = co_await flow.reveal(target.str()); !shown) {
        co_return shown;
    }
    std::optional<Marking> marking;
    // The passage is marked before the scene is built because the scene takes ownership of the
    // marking. If marking is refused, no caption is presented.
    if (shown.passage) {
        auto marked = flow.show_text(shown.passage->first, shown.passage->second, shown.highlight);
        if (!marked) {
            co_return std::unexpected(marked.error());
        }
        marking = std::move(*marked);
    }
    Scene scene{flow.step, flow.steps, target, caption, shown.title.value_or(flow.title), std::move(marking)};
    auto presented = flow.window().update([&](vorn::Window&, vorn::App& app) {
        return flow.vael().update(app, [&](Vael& v, vorn::Context<Vael>& cx) { v.present(std::move(scene), cx); }).has_value();
    });
    if (!presented || !*presented) {
        co_return std::unexpected(stopped(presented ? "Vael went" : presented.error().message()));
    }
    // The reading pause starts only after arrival, so the travel time is not taken from the
    // writer's reading time.
    if (auto here = co_await flow.arrive(); !here) {
        co_return here;
    }
    co_await flow.window().app().background_executor().timer(reading_time(caption.view()));
    // The page may have changed during the pause. This last look refuses then, rather than letting
    // the recipe go on to its next step.
    if (auto looked = flow.glance(); !looked) {
        co_return std::unexpected(looked.error());
    }
    co_return Outcome<>{};
}

}  // namespace

Refusal say(std::string_view sentence) { return util::SharedString::from_static(sentence); }

// The cause goes to the debug log only; whatever it was, the writer reads the same closed
// sentence.
Refusal stopped(std::string_view cause)
{
    util::log::debug(log_target, "Vael's demonstration stopped: {}", cause);
    return say(sentences::closed);
}

// For example, 5 words come to 1 s and are raised to 2.4 s, 20 words give 4 s, and 40 words come
// to 8 s and are cut to 6 s.
vorn::Duration reading_time(std::string_view caption)
{
    return std::clamp(per_word * words(caption), shortest_read, longest_read);
}

Outcome<Glance> Flow::glance() const
{
    auto looked = window_.update([&](vorn::Window& window, vorn::App& app) -> Outcome<Glance> {
        auto context = host_->context(window, app);
        auto companion = vael_.upgrade();
        if (!context || !companion) {
            return std::unexpected(stopped(context ? "Vael went" : "the workspace went"));
        }
        auto const* walkthrough = companion->read(app).walkthrough();
        // A different route, page or revision refuses. Without a demonstration there is no fence,
        // and the look goes ahead.
        if (walkthrough && walkthrough->demonstration && walkthrough->demonstration->fence != Fence::of(*context)) {
            return std::unexpected(say(sentences::changed));
        }
        // A frame that redraws only the views that changed (a dialog's list opening) leaves the
        // window's targets as the last full frame recorded them; the next frame draws every view,
        // so that the looks that follow see what is on screen.
        window.refresh();
        auto looked = host_->glance(window, app);
        if (!looked) {
            return std::unexpected(stopped("the workspace went"));
        }
        return std::move(*looked);
    });
    // This is the window update itself failing; refusals from inside it come through in the value
    // returned below.
    if (!looked) {
        return std::unexpected(stopped(looked.error().message()));
    }
    return std::move(*looked);
}

// False means the look worked but the control is not ready; a refusal means the look itself
// failed.
Outcome<bool> Flow::has(std::string_view id) const
{
    auto looked = glance();
    if (!looked) {
        return std::unexpected(looked.error());
    }
    return looked->ready(id) != nullptr;
}

Outcome<std::optional<std::string>> Flow::label(std::string_view id) const
{
    auto looked = glance();
    if (!looked) {
        return std::unexpected(looked.error());
    }
    // The pointer leads into this local glance, so the label is returned as a string of its own.
    auto const* found = looked->ready(id);
    return found ? std::optional<std::string>(found->label) : std::nullopt;
}

Outcome<bool> Flow::in_page() const
{
    auto looked = glance();
    if (!looked) {
        return std::unexpected(looked.error());
    }
    // Only whether page_empty holds a value counts here, not what the value is.
    return looked->page_empty.has_value();
}

// Reads the context without comparing the fence, and answers false when the window or the
// workspace is gone.
bool Flow::in_project() const
{
    auto named = window_.update([&](vorn::Window& window, vorn::App& app) {
        auto context = host_->context(window, app);
        return context && context->project_id.has_value();
    });
    return named && *named;
}

// Also false when the window or companion is gone; requesting then fails at its own update and
// does not act.
bool Flow::requested() const
{
    auto asked = window_.update([&](vorn::Window&, vorn::App& app) {
        auto companion = vael_.upgrade();
        if (!companion) {
            return false;
        }
        auto const* walkthrough = companion->read(app).walkthrough();
        return walkthrough && walkthrough->demonstration && walkthrough->requested;
    });
    return asked && *asked;
}

Acted Flow::wait(vorn::Duration limit, Refusal refusal, std::function<bool(Glance const&)> test) const
{
    return waiting(*this, limit, std::move(refusal), std::move(test));
}

Acted Flow::ready(std::string id) const
{
    // The id is moved into the test because the polling goes on after this call has returned.
    return waiting(*this, control_limit, say(sentences::unavailable),
                   [id = std::move(id)](Glance const& glance) { return glance.ready(id) != nullptr; });
}

Acted Flow::arrive() const { return arriving(*this); }

Acted Flow::show(util::SharedString target, util::SharedString caption) const
{
    return showing(*this, Shown{}, std::move(target), std::move(caption));
}

Acted Flow::show_as(Shown shown, util::SharedString target, util::SharedString caption) const
{
    return showing(*this, std::move(shown), std::move(target), std::move(caption));
}

}  // namespace workspace::vael::guidance::demonstration
