// What the continuation draws at the caret.

#include "assist/caret/view.h"

#include <algorithm>
#include <cmath>

#include "assist/caret/caret.h"
#include "theme/easing.h"
#include "theme/theme.h"
#include "ui/popup_opening.h"
#include "ui/spinner.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/app/context.h"
#include "vorn/app/dismiss_event.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/live_opacity.h"
#include "vorn/elements/text.h"
#include "vorn/input/action_registry.h"
#include "vorn/platform/display_geometry.h"
#include "vorn/window/keyed_state.h"
#include "vorn/window/window.h"

namespace assist::caret {

using vorn::px;
using vorn::rems;

namespace view {

// Draws the caret's bar, its glow, the opener button, the spinner, the error notice and the
// suggestions menu, and keeps the bar pulsing while it rests. The editor's caret spot comes in
// through render_at, which registers mouse listeners for that frame, works out a level from 0 to 3
// and draws the look for it. Pointer events go from those listeners through follow to pointer_,
// whose state the next render reads back. The pulse runs on a timer task in blink_, which uses the
// pulse_ record left by the last render to step the opacity without building a frame where it can.
constexpr std::string_view view_target = "assist::caret::view";

void register_actions() { vorn::register_actions<ChooseIntent, OpenVoiceSettings>(); }

namespace {

// In these four tables the order is the order in the menu, and the first row is the one selected
// when it opens. The number is the intent's ordinal, which goes into ChooseIntent and also indexes
// option_targets, so it must stay below 13.
constexpr std::array<IntentRow, 1> inside_sentence{{{"Finish sentence", 0}}};
constexpr std::array<IntentRow, 5> after_sentence{
    {{"Continue from here", 1}, {"Add scene detail", 5}, {"Add reaction", 6}, {"Start dialogue", 8}, {"Expand beat", 4}}};
// The same label may carry another intent elsewhere: "Continue from here" is 3 here, 1 after a
// sentence and 9 by dialogue, which give the targets start_new_paragraph, insert_next_sentence and
// continue_dialogue. Rows are therefore told apart by number, not by label.
constexpr std::array<IntentRow, 6> paragraph_edge{{{"Continue from here", 3},
                                                    {"Extend paragraph", 2},
                                                    {"Add transition", 7},
                                                    {"Add scene detail", 5},
                                                    {"Start dialogue", 8},
                                                    {"Expand beat", 4}}};
constexpr std::array<IntentRow, 5> by_dialogue{
    {{"Continue from here", 9}, {"Add subtext", 10}, {"Add action beat", 11}, {"Add reaction", 6}, {"Continue scene", 12}}};

}  // namespace

// The target ids of the intents' rows, by ordinal.
constexpr std::array<std::string_view, 13> option_targets{
    "editor.caret.option.complete_sentence", "editor.caret.option.insert_next_sentence", "editor.caret.option.continue_paragraph",
    "editor.caret.option.start_new_paragraph", "editor.caret.option.expand_beat",       "editor.caret.option.add_scene_detail",
    "editor.caret.option.add_reaction",       "editor.caret.option.add_transition",    "editor.caret.option.start_dialogue",
    "editor.caret.option.continue_dialogue",  "editor.caret.option.add_subtext",       "editor.caret.option.add_action_beat",
    "editor.caret.option.continue_scene"};

// #22D3EE: the look keeps its own colour in both appearances.
constexpr vorn::Hsla look_colour{0.52206f, 0.85714f, 0.53333f, 1.0f};

// The spans point into the constexpr tables above, which live as long as the program, so a caller
// may keep one.
std::span<IntentRow const> intent_rows(plan::IntentSet set)
{
    switch (set) {
    case plan::IntentSet::InsideSentence: return inside_sentence;
    case plan::IntentSet::AfterSentence: return after_sentence;
    case plan::IntentSet::ParagraphEdge: return paragraph_edge;
    case plan::IntentSet::ByDialogue: return by_dialogue;
    }
    // Reached only by a value outside the four enumerators. With no default in the switch, a
    // compiler can still warn when a new enumerator has no case.
    return after_sentence;
}

// Works out the level to draw from what pointer_ last recorded and where the caret is now. Being
// unable to open wins over an open menu, and an open menu wins over the pointer. Level 3 is
// returned here only for the open menu or when the pointer's own level already is 3.
std::uint8_t look_level(bool can_open, bool menu_open, proximity::Pointer const& pointer, proximity::Point centre)
{
    if (!can_open) {
        return 0;
    }
    if (menu_open) {
        return 3;
    }
    if (!pointer.position) {
        return 0;
    }
    // The distance is taken again at drawing time because the caret can move, by typing or
    // scrolling, while the pointer stays still. Without this a level earned beside the old caret
    // position would follow the caret away from the pointer.
    double const dx = static_cast<double>(pointer.position->x) - centre.x;
    double const dy = static_cast<double>(pointer.position->y) - centre.y;
    double const d = std::sqrt(dx * dx + dy * dy);
    if (d <= proximity::rest_radius) {
        return pointer.level;
    }
    // Outside the rest radius the kept level is only ever lowered. A pointer at level 2 that is
    // now between the two radii gives 1, and beyond the near radius 0, while a pointer still at
    // level 0 stays at 0 however near it is.
    return std::min<std::uint8_t>(pointer.level, d <= proximity::near_radius ? 1 : 0);
}

// Returns width, height, glow opacity and glow size in pixels. With a rem of 16, level 2 is a bar
// 4 wide with a glow of 12, and level 3 is 2 wide and 12 high whatever the line's height, with a
// glow of 6. Any other level gives the plain bar without a glow.
Look look_of(std::uint8_t level, float height, float rem)
{
    switch (level) {
    case 1: return {2.0f, height, 0.4f, 0.25f * rem};
    case 2: return {0.25f * rem, height, 0.6f, 0.75f * rem};
    case 3: return {2.0f, 0.75f * rem, 0.4f, 0.375f * rem};
    default: return {2.0f, height, 0.0f, 0.0f};
    }
}

// Mixes each measure in a straight line, since the progress passed in is already eased. From level
// 0 to level 2 at a rem of 16, a progress of 0.5 gives a width of 3, a glow opacity of 0.3 and a
// glow size of 6.
Look between(Look const& from, Look const& to, float progress)
{
    auto const mix = [progress](float a, float b) { return a + progress * (b - a); };
    return {mix(from.width, to.width), mix(from.height, to.height), mix(from.glow_opacity, to.glow_opacity),
            mix(from.glow_size, to.glow_size)};
}

float curve(float progress) { return theme::Easing{0.2f, 0.0f, 0.0f, 1.0f}.ease(progress); }

// The opacity of the resting bar, with a period of one second: it starts at full strength, fades
// out over the first half and returns over the second. At 1.75 seconds p is 0.75, so the result is
// curve(0.5) on the way back up. Zero and negative times count as the start of a period.
float pulse(double seconds)
{
    double const p = seconds <= 0.0 ? 0.0 : seconds - std::floor(seconds);
    float const opacity = p < 0.5 ? 1.0f - curve(static_cast<float>(2.0 * p)) : curve(static_cast<float>(2.0 * p - 1.0));
    return std::clamp(opacity, 0.0f, 1.0f);
}

// The refresh interval of the display the window is on. A window without a display, a display that
// is not among the known ones and one without a stated interval all get the unrated interval, so
// callers can add the result without a check.
vorn::Duration frame_interval(vorn::Window const& window, vorn::App const& app)
{
    if (auto const display = window.display_id()) {
        auto const known = app.known_displays().find(*display);
        if (known != app.known_displays().end() && known->second.refresh_interval) {
            return *known->second.refresh_interval;
        }
    }
    return vorn::unrated_refresh_interval();
}

// How long the opacity drawn at `seconds` can stand before the pulse has moved from it by
// pulse_step. It is compared with the drawn value, not with the previous tick, so slow drift near
// the ends of the curve still adds up to a step. The wait is never shorter than one blink_tick,
// which keeps the timer from spinning.
std::chrono::milliseconds pulse_wait(double seconds)
{
    float const drawn = pulse(seconds);
    std::chrono::milliseconds wait = proximity::blink_tick;
    // Within a period the pulse passes through every strength, so the search ends by then.
    while (wait < std::chrono::seconds(1) &&
           std::abs(pulse(seconds + std::chrono::duration<double>(wait).count()) - drawn) < pulse_step) {
        wait += proximity::blink_tick;
    }
    return wait;
}

// Gives the eased progress of a look change and whether it still needs frames. The flag is taken
// from the linear time, not from the eased value, which may come close to 1 before the transition
// has ended. A change stamped later than `now` counts as not begun.
Progress progress(LookChange const& change, vorn::Instant now, bool instant)
{
    if (instant) {
        return {1.0f, false};
    }
    float const t = now < change.at ? 0.0f
                                    : std::min(1.0f, std::chrono::duration<float>(now - change.at).count() /
                                                         std::chrono::duration<float>(look_transition).count());
    return {curve(t), t < 1.0f};
}

}  // namespace view

namespace {

// The three window mouse listeners of this frame, which follow the pointer around the caret.
vorn::AnyElement track_pointer(vorn::WeakEntity<VevuzUvorad> weak, proximity::Point caret, vorn::Bounds<vorn::Pixels> page)
{
    // The canvas takes up the whole of its parent only to have a paint step: listeners can be
    // registered on the window there, and they are registered anew with each frame. They capture
    // the caret and page by value, so a move is measured against the geometry of the frame that
    // registered them. The weak handle keeps a listener from holding the controller alive.
    return vorn::into_any_element(
        vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                     [weak, caret, page](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
                         vorn::WindowInput* input = window.input();
                         if (input == nullptr) {
                             return;
                         }
                         auto const follow = [weak](PointerChange change, vorn::App& app) {
                             if (!weak.update(app, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) { c.follow(change, cx); })) {
                                 util::log::debug(view::view_target, "the editor closed as the pointer moved by its caret");
                             }
                         };
                         input->on_mouse_event<vorn::MouseMoveEvent>(
                             [follow, caret](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
                                 // The window offers an event in both phases. Acting in one of
                                 // them alone keeps a single move from being counted twice.
                                 if (phase != vorn::DispatchPhase::Bubble) {
                                     return;
                                 }
                                 bool const dragging = event.pressed_button == vorn::MouseButton::left();
                                 follow({PointerChange::Kind::Move, {event.position.x.value, event.position.y.value}, caret, dragging}, app);
                             });
                         input->on_mouse_event<vorn::MouseDownEvent>(
                             [follow, page](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
                                 float const x = event.position.x.value;
                                 float const y = event.position.y.value;
                                 // The right and bottom edges are left out: on a page from 100 to
                                 // 900, a press at x 100 is inside and one at 900 is not. Presses
                                 // outside the page do not reach pointer_.
                                 bool const inside = x >= page.left().value && x < page.right().value && y >= page.top().value &&
                                                     y < page.bottom().value;
                                 if (phase == vorn::DispatchPhase::Bubble && inside) {
                                     follow({PointerChange::Kind::Press, {x, y}, {}, false}, app);
                                 }
                             });
                         input->on_mouse_event<vorn::MouseUpEvent>(
                             [follow](vorn::MouseUpEvent const& event, vorn::DispatchPhase phase, vorn::Window&, vorn::App& app) {
                                 // Taken in the capture phase, ahead of the bubble handlers that
                                 // could stop the event, and without a bounds check. A press that
                                 // began on the page is thus also ended when the button comes up
                                 // elsewhere.
                                 if (phase == vorn::DispatchPhase::Capture) {
                                     follow({PointerChange::Kind::Release, {event.position.x.value, event.position.y.value}, {}, false}, app);
                                 }
                             });
                     })
            .absolute()
            .top(px(0))
            .left(px(0))
            .size_full());
}

}  // namespace

// Every mouse event passes through here. pointer_ is updated first and follow_pointer runs after
// it, since the decision to start or drop the rest timer depends on the new state.
void VevuzUvorad::follow(PointerChange const& change, vorn::Context<VevuzUvorad>& cx)
{
    vorn::Instant const now = cx.background_executor().now();
    switch (change.kind) {
    case PointerChange::Kind::Move: pointer_.moved(change.position, change.caret, change.dragging, now); break;
    case PointerChange::Kind::Press: pointer_.press(now); break;
    case PointerChange::Kind::Release: pointer_.release(now); break;
    }
    follow_pointer(cx);
}

void VevuzUvorad::follow_pointer(vorn::Context<VevuzUvorad>& cx)
{
    // The look must not grow into an opener while the menu is up, a run exists or the menu cannot
    // open. pointer_ is also told whether a timer is already running, and answers whether to start
    // one, cancel it or leave things as they are.
    bool const blocked = menu_.has_value() || generation_.has_value() || !can_open(cx);
    auto const rest = pointer_.follow(blocked, cx.background_executor().now(), rest_task_.has_value());
    if (rest == proximity::Rest::Cancel) {
        rest_task_.reset();
    } else if (rest == proximity::Rest::Start) {
        rest_task_ = cx.spawn([](vorn::WeakEntity<VevuzUvorad> self, vorn::AsyncApp cx) -> vorn::Task<void> {
            co_await cx.background_executor().timer(proximity::rest_time);
            auto const updated = self.update(cx, [](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) {
                // Emptying the handle is what tells the next follow_pointer call that no timer is
                // running; left set, has_value() would go on reporting one.
                c.rest_task_.reset();
                // Asked again after the wait, because a menu or a run may have begun while the
                // timer slept.
                bool const blocked = c.menu_.has_value() || c.generation_.has_value() || !c.can_open(cx);
                c.pointer_.rested(blocked, cx.background_executor().now());
                cx.notify();
            });
            if (!updated) {
                util::log::debug(log_target, "the editor closed as the pointer rested by its caret");
            }
        });
    }
    cx.notify();
}

namespace {

// What the window keeps the resting bar's opacity under: the controller's own.
vorn::LiveOpacityKey pulse_key(vorn::Context<VevuzUvorad> const& cx) { return {cx.entity_id().as_u64()}; }

}  // namespace

// Asks for a pulse step after `wait`, with at most one timer task kept in blink_. `wakes` is when
// the task will wake and `due` is when the step is wanted; the two differ once a frame has put the
// step off.
void VevuzUvorad::tick_blink(vorn::Duration wait, vorn::AnyWindowHandle window, vorn::Context<VevuzUvorad>& cx)
{
    // Each step the window shows from its last frame waits here for the next; a step that needs a
    // frame notifies, and the frame that draws the look counts the wait afresh.
    vorn::Instant const due = cx.background_executor().now() + wait;
    // A later step in the same window only moves `due`, so frequent frames do not make a new task
    // each time. If the task wakes at 100 ms and a frame at 40 ms asks for another 100 ms, `due`
    // becomes 140 ms; on waking at 100 the task sleeps for the 40 left. An earlier step, another
    // window or a finished task needs a new one.
    if (blink_ && blink_->waiting && blink_->window.window_id() == window.window_id() && due >= blink_->wakes) {
        blink_->due = due;
        return;
    }
    // The record is put in place before the task is spawned, because the task reads and writes
    // blink_ when it wakes. Replacing it also drops the handle of the older task.
    blink_.emplace(Blink{vorn::Task<void>(), window, due, due, true});
    blink_->task = cx.spawn([window, wait](vorn::WeakEntity<VevuzUvorad> self, vorn::AsyncApp cx) -> vorn::Task<void> {
        for (std::optional<vorn::Duration> next = wait; next;) {
            co_await cx.background_executor().timer(*next);
            next.reset();
            auto const alive = self.update(cx, [&](VevuzUvorad& c, vorn::Context<VevuzUvorad>& cx) {
                Blink& blink = *c.blink_;
                vorn::Instant const now = cx.background_executor().now();
                // Moved on since the task went to sleep: the rest is waited out. A timer may wake a
                // hair early, which is no reason to sleep again.
                if (blink.due > blink.wakes) {
                    // A due time already past gives a wait of zero rather than none: the optional
                    // must stay set for the loop to go round again and take the step.
                    next = blink.due > now ? blink.due - now : vorn::Duration::zero();
                } else {
                    // None means that a frame was asked for instead. The loop then ends with
                    // `waiting` false, and the next render that rests starts a new task through
                    // tick_blink.
                    next = c.step_pulse(window, cx);
                    blink.due = now + next.value_or(vorn::Duration::zero());
                }
                blink.wakes = blink.due;
                blink.waiting = next.has_value();
            });
            if (!alive) {
                util::log::debug(view::view_target, "the editor closed as its caret blinked");
                co_return;
            }
        }
    });
}

// Shows the next opacity on the frame already drawn and returns the wait until the step after it.
// When that cannot be done it notifies, so that a whole frame is rendered, and returns none.
std::optional<vorn::Duration> VevuzUvorad::step_pulse(vorn::AnyWindowHandle const& window, vorn::Context<VevuzUvorad>& cx)
{
    // Only a look at rest can be stepped this way. During a transition the bar's size and glow
    // change too, and those need a new frame.
    if (pulse_ && pulse_->resting && !cx->reduced_motion) {
        vorn::Instant const now = cx.background_executor().now();
        // The time is measured from the start of the pulse rather than added up step by step, so a
        // timer that wakes late does not make the pulse drift.
        double const seconds = now < pulse_->since ? 0.0 : std::chrono::duration<double>(now - pulse_->since).count();
        vorn::LiveOpacityKey const key = pulse_key(cx);
        auto const shown = cx->update_window_id<vorn::Window>(
            window.window_id(), [&](vorn::Window& w, vorn::App& app) -> std::optional<vorn::Duration> {
                if (!w.show_live_opacity(key, view::pulse(seconds))) {
                    return std::nullopt;
                }
                return view::pulse_wait(seconds) + view::frame_interval(w, app);
            });
        // There are two ways to fail: the outer optional is empty when the window could not be
        // updated, the inner one when the window has nothing to show under this key. Both fall
        // through to the notify below.
        if (shown && *shown) {
            return *shown;
        }
    }
    cx.notify();
    return std::nullopt;
}

// Draws the bar for `level`, moving from the level shown before. `pulse` is filled only for a
// pulsing bar, at level 0 without reduced motion, and otherwise left as the caller passed it.
vorn::AnyElement VevuzUvorad::render_look(std::uint8_t level, float height, std::optional<view::Pulse>& pulse,
                                          vorn::Window& window, vorn::Context<VevuzUvorad>& cx) const
{
    vorn::App& app = cx;
    vorn::Instant const now = app.background_executor().now();
    // The state is kept by the window under this id from frame to frame, which lets a later frame
    // see that the level has changed. It starts with `from` equal to `to`, so a look that has just
    // appeared does not animate.
    auto state = window.use_keyed_state<view::LookChange>(vorn::ElementId("vevuz-uvorad-look"), app,
                                                          [&](vorn::Window&, vorn::Context<view::LookChange>&) {
                                                              return view::LookChange{now, level, level};
                                                          });
    view::LookChange change = app.read_entity(state);
    if (change.to != level) {
        // The new start time is written back to the kept state. Without that each later frame
        // would see the change again, restart it at `now` and never get past the beginning.
        change = view::LookChange{now, change.to, level};
        state.update(app, [&](view::LookChange& kept, vorn::Context<view::LookChange>&) { kept = change; });
    }
    bool const instant = app.reduced_motion;
    // A change to the level it came from (the look's first frame) moves nothing and asks for no frames.
    auto const moved = view::progress(change, now, instant || change.from == change.to);
    if (moved.animating) {
        window.request_animation_frame();
    }
    float const rem = window.rem_size().value;
    auto const look = view::between(view::look_of(change.from, height, rem), view::look_of(change.to, height, rem), moved.value);
    auto bar = vorn::div()
                   .absolute()
                   .left(px(0))
                   .top(px(0))
                   .w(px(look.width))
                   .h(px(look.height))
                   .rounded(px(look.width / 2.0f))
                   .bg(view::look_colour);
    if (look.glow_opacity > 0.0f) {
        vorn::Hsla glow = view::look_colour;
        glow.a = std::min(look.glow_opacity, 1.0f);
        bar = std::move(bar).shadow({vorn::BoxShadow{glow, {px(0), px(0)}, px(look.glow_size / 2.0f), px(0)}});
    }
    vorn::AnyElement drawn = vorn::into_any_element(std::move(bar));
    if (level == 0 && !instant) {
        // The pulse counts from the moment the level became 0, so the bar begins at full strength
        // when the pointer leaves and fades from there.
        double const seconds = now < change.at ? 0.0 : std::chrono::duration<double>(now - change.at).count();
        // Under an opacity the window may change: while the look rests, the pulse's steps are
        // shown from the last frame rather than each building one.
        drawn = vorn::into_any_element(vorn::LiveOpacity(std::move(drawn), pulse_key(cx), view::pulse(seconds)));
        // step_pulse works from this record: the start time lets it compute later opacities, and
        // `resting` holds it back until the transition is over.
        pulse = view::Pulse{change.at, seconds, !moved.animating};
    }
    // On while the opener is drawn over the look, so one pressing for the writer knows when a
    // press opens the menu rather than landing on the page beneath.
    return vorn::into_any_element(ui::vael_target::VaelTarget("editor.caret", std::move(drawn))
                                      .label(util::SharedString::from_static("Open Caret writing suggestions"))
                                      .on(level == proximity::Shown));
}

vorn::AnyElement VevuzUvorad::render_at(editor::caret_tools::CaretSpot spot, vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    float const x = spot.caret.origin.x.value;
    float const y = spot.caret.origin.y.value;
    float const h = spot.caret.size.height.value;
    // The bar is at least 18 pixels high, but the centre used for pointer distances comes from the
    // caret's real height. A caret 14 high gets an 18 pixel bar and a centre 7 below its top.
    float const height = std::max(h, 18.0f);
    proximity::Point const centre{x, y + h / 2.0f};
    bool const open = can_open(cx);
    bool const menu_open = menu_.has_value();
    std::uint8_t const level = view::look_level(open, menu_open, pointer_, centre);
    bool const stream_open = streaming();

    // This offset and the clip's cancel out. With the caret at x 300 and the page's left edge at
    // 100, the clip sits at -200 from the root and this box at 200 within the clip, so the bar
    // lands on the caret while whatever passes the page's edges is cut off.
    auto caret_box = vorn::div().absolute().left(px(x - spot.bounds.left().value)).top(px(y - spot.bounds.top().value)).h(px(height));
    std::optional<view::Pulse> pulse;
    if (!stream_open) {
        caret_box = std::move(caret_box).child(render_look(level, height, pulse, window, cx));
    }
    // Overwritten on every render, also with none. While a run streams, the pointer is near or
    // motion is reduced, a timer still asleep therefore finds no pulse to step.
    pulse_ = pulse;
    if (level >= 2 && !menu_open) {
        // The button is larger than the bar so that it is easy to hit: with a rem of 16 it reaches
        // from 10 pixels left of the caret to 14 right of it. It occludes what lies beneath and
        // stops the press, so that a click meant for the menu is not also handled as a press on
        // the text.
        caret_box = std::move(caret_box).child(
            vorn::div()
                .id(vorn::ElementId("vevuz-uvorad-trigger"))
                .role(vorn::A11yRole::Button)
                .aria_label(util::SharedString::from_static("Open writing suggestions"))
                .absolute()
                .left(rems(-0.625f))
                .top(rems(-0.5f))
                .w(rems(1.5f))
                .h(rems(2.0f))
                .cursor_pointer()
                .occlude()
                .on_mouse_down(vorn::MouseButton::left(), [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                .on_click(cx.listener<vorn::ClickEvent>([](VevuzUvorad& c, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<VevuzUvorad>& cx) {
                    c.open_menu(window, cx);
                })));
    }
    // The spinner lasts only until the first proposed text arrives. This relies on streaming()
    // being true only while generation_ holds a run.
    if (stream_open && generation_->proposed.empty()) {
        vorn::Hsla const menu_text = ui::menu_row::colours(palette, ui::menu_row::Tone::Primary, false, false, false).text;
        caret_box = std::move(caret_box).child(ui::vael_target::VaelTarget(
            "editor.caret.generating", vorn::div()
                                           .id(vorn::ElementId("vevuz-uvorad-spinner"))
                                           .role(vorn::A11yRole::Status)
                                           .aria_label(util::SharedString::from_static("Generating writing suggestion"))
                                           .absolute()
                                           .left(px(0))
                                           .top(px(0))
                                           .h(px(height))
                                           .flex()
                                           .flex_row()
                                           .items_center()
                                           .pl(rems(0.25f))
                                           .child(ui::spinner::Spinner(menu_text, 1.0f).render(window, cx)))
                                           .label(util::SharedString::from_static("Caret is preparing a preview")));
    }
    if (notice_ && open && !stream_open) {
        caret_box = std::move(caret_box).child(
            ui::vael_target::VaelTarget("editor.caret.error",
                                        ui::type_style(vorn::div(), theme::type_scale::small, theme)
                                            .id(vorn::ElementId("vevuz-uvorad-error"))
                                            .role(vorn::A11yRole::Alert)
                                            .aria_label(*notice_)
                                            .absolute()
                                            .left(rems(0.75f))
                                            .top(rems(-2.0f))
                                            .p_y(rems(0.25f))
                                            .p_x(rems(0.5f))
                                            .rounded(rems(0.5f))
                                            .bg(palette.danger_soft)
                                            .text_color(palette.danger_text)
                                            .whitespace_nowrap()
                                            .child(util::SharedString(*notice_)))
                .label(util::SharedString::from_static("Caret could not prepare a preview")));
    }
    auto clip = vorn::div()
                    .absolute()
                    .left(px(spot.bounds.left().value - x))
                    .top(px(spot.bounds.top().value - y))
                    .w(px(spot.bounds.size.width.value))
                    .h(px(spot.bounds.size.height.value))
                    .overflow_hidden()
                    .child(std::move(caret_box));
    // The root takes no width, so it does not push the text around it. It tracks focus_, the
    // handle the menu is made with, and carries the handlers for the two actions the menu's rows
    // send.
    auto root = vorn::div()
                    .id(vorn::ElementId("vevuz-uvorad"))
                    .track_focus(focus_)
                    .relative()
                    .w(px(0))
                    .h(px(height))
                    .on_action<view::ChooseIntent>(cx.listener<view::ChooseIntent>(
                        [](VevuzUvorad& c, view::ChooseIntent const& chosen, vorn::Window& window, vorn::Context<VevuzUvorad>& cx) {
                            // The menu is closed before the run starts, so that menu_ is empty and
                            // the editor has the focus again by the time the suggestion begins.
                            c.close_menu(window, cx);
                            c.start(chosen.intent, std::nullopt, cx);
                        }))
                    .on_action<view::OpenVoiceSettings>(cx.listener<view::OpenVoiceSettings>(
                        [](VevuzUvorad& c, view::OpenVoiceSettings const&, vorn::Window& window, vorn::Context<VevuzUvorad>& cx) {
                            c.close_menu(window, cx);
                            c.open_voice_settings(cx);
                        }))
                    .child(track_pointer(cx.weak_entity(), centre, spot.bounds))
                    .child(std::move(clip));
    // The menu hangs on the root and not in the clip, so it may reach beyond the page. It is
    // placed in window coordinates, 7 pixels right of the caret, and is shifted where needed to
    // stay 8 pixels inside the window.
    if (menu_) {
        root = std::move(root).child(vorn::deferred(vorn::anchored()
                                                        .position({px(x + 7.0f), px(y)})
                                                        .snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(px(8.0f)))
                                                        .child(vorn::into_any_element(vorn::AnyView(menu_->menu))))
                                         .with_priority(3));
    }
    // Every frame that draws the look counts the pulse's wait afresh from the opacity it drew, the
    // older wait dropped: while typing or scrolling draws frames often enough, the pulse asks for
    // none of its own.
    // The frame a step asks for used to come on the display's tick an interval later; that tick
    // now comes at once after the quiet spell the step waits out, so the wait takes the interval
    // on itself: the pulse draws the frames it drew, and each wakes the main thread once, not twice.
    bool const busy = level >= 1 || menu_open || stream_open;
    if (!busy && !cx->reduced_motion) {
        vorn::Duration const step = pulse ? view::pulse_wait(pulse->seconds) : proximity::blink_tick;
        tick_blink(step + view::frame_interval(window, cx), window.handle(), cx);
    }
    return vorn::into_any_element(std::move(root));
}

// Does nothing when the editor is gone, a run exists, the menu cannot open or text is selected. An
// earlier notice is cleared only after these checks, so a refused attempt leaves it showing.
void VevuzUvorad::open_menu(vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    auto const editor = editor_.upgrade();
    if (!editor || generation_ || !can_open(cx)) {
        return;
    }
    editor::Editor const& e = cx.read_entity(*editor);
    if (!e.selection().empty()) {
        return;
    }
    notice_.reset();
    // Settings changed in Voice & Style since this page opened reach the run the writer is about
    // to start; the writing settings read again only when they are stale or were shown.
    assistant_.host.update(cx, [](host::AssistHost&, vorn::Context<host::AssistHost>& hcx) {
        hcx.emit(host::HostRequest{host::requests::RefreshSettings{}});
    });
    // The place is read once, from the selection's head as the menu opens, and fixes which rows
    // are offered until it closes.
    auto const place = analysis::place(analysis::Reader(e.document().root()), e.selection().head);
    auto const set = plan::intent_set(place);
    auto menu = ui::context_menu::ContextMenu::make(focus_, window, cx, [set](ui::context_menu::ContextMenu built, vorn::Window&, vorn::App&) {
        built = std::move(built).label(util::SharedString::from_static("Writing suggestions"));
        for (auto const& row : view::intent_rows(set)) {
            util::SharedString const label{std::string(row.label)};
            built = std::move(built).item(label, view::ChooseIntent(row.intent)).marked(ui::vael_target::mark(view::option_targets[row.intent], label));
        }
        return std::move(built).separator().item(util::SharedString::from_static("Settings"), view::OpenVoiceSettings{}).select_first();
    });
    // The subscription is stored beside the menu in menu_, so both end together. It brings a
    // dismissal by the menu itself to the same close_menu that the actions use.
    auto dismissed = cx.subscribe_in(menu, window,
                                     [](VevuzUvorad& c, vorn::Entity<ui::context_menu::ContextMenu> const&, vorn::DismissEvent const&,
                                        vorn::Window& window, vorn::Context<VevuzUvorad>& cx) { c.close_menu(window, cx); });
    // The editor draws the caret tools while the focus lies inside them as the last frame drew
    // them, and the menu is drawn inside them only from the next frame on: the controller's own
    // handle holds the focus for that frame, and the menu takes it the frame after.
    if (auto* input = window.input()) {
        input->focus(focus_, cx);
    }
    // The nesting is what makes the delay: the outer callback belongs to the frame that first
    // draws the menu inside the tools, and only the inner one, a frame later, moves the focus into
    // it.
    window.on_next_frame([menu_focus = cx.read_entity(menu).focus_handle()](vorn::Window& window, vorn::App&) {
        window.on_next_frame([menu_focus](vorn::Window& window, vorn::App& app) {
            if (auto* input = window.input()) {
                input->focus(menu_focus, app);
            }
        });
    });
    // Must come before follow_pointer, which looks at menu_ to tell pointer_ that it is blocked.
    // That call also asks for the frame that draws the menu.
    menu_ = OpenMenu{std::move(menu), std::move(dismissed)};
    follow_pointer(cx);
}

// May run twice for one choice, from the action and from the dismissal. The second call finds
// menu_ already empty and merely gives the editor the focus again. If the editor is gone, the menu
// is still dropped and the focus is left alone.
void VevuzUvorad::close_menu(vorn::Window& window, vorn::Context<VevuzUvorad>& cx)
{
    menu_.reset();
    if (auto const editor = editor_.upgrade()) {
        if (auto* input = window.input()) {
            input->focus(cx.read_entity(*editor).focus_handle(), cx);
        }
    }
    cx.notify();
}

}  // namespace assist::caret
