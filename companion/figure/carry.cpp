// Carrying the companion's figure.

#include "companion/figure/carry.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "companion/presence/presence.h"
#include "ui/popup_opening.h"
#include "ui/vael_target.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "companion/figure/figure.h"
#include "companion/figure/window_listener.h"
#include "companion/follow/reading_along.h"
#include "companion/read_page/reading.h"
#include "companion/turn/exchange.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace carry {

namespace {

// Lets the writer drag the figure with the mouse and sets how long the place where it was dropped
// keeps counting. A left press on the hit area starts a carry, move and release listeners for the
// whole window drive it, and the release stores the position under a string naming what the figure
// was busy with. That string and two distances later tell whether the place still holds. The carry
// itself lives in `figure_`, which the event callbacks and the timer reach through weak handles,
// as the companion may go first.
float distance(vorn::Point<vorn::Pixels> a, vorn::Point<vorn::Pixels> b)
{
    return std::hypot(a.x.value - b.x.value, a.y.value - b.y.value);
}

}  // namespace

bool holds(PutDown const& put_down, std::string_view visit, std::optional<vorn::Point<vorn::Pixels>> resting)
{
    // A new visit ends the put-down at once, however near the figure still rests.
    if (put_down.visit != visit) {
        return false;
    }
    // Resting near either point counts as holding. Put down at (100, 100) with its home then at
    // (300, 100), a figure resting at (300, 110) is 10 px from that home and holds; at (200, 100)
    // it is 100 px from both and does not. Exactly 24 px already counts as away, and a figure that
    // has not rested yet holds.
    bool const moved_away = resting && put_down.home_then && distance(*resting, put_down.at) >= away &&
                            distance(*resting, *put_down.home_then) >= away;
    return !moved_away;
}

vorn::Point<vorn::Pixels> carried_to(vorn::Point<vorn::Pixels> mouse, vorn::Point<vorn::Pixels> grab, vorn::Size<vorn::Pixels> viewport)
{
    // The figure takes 5 px left of its anchor to 24 px right, 11 px above to 25 px below.
    float const x_high = std::max(5.0f, viewport.width.value - 24.0f);
    // The `std::max` calls keep each upper bound from falling below its lower one, which
    // `std::clamp` requires. A viewport 20 px high would give -5 here; the bound becomes 11 and
    // the anchor stays pinned there.
    float const y_high = std::max(11.0f, viewport.height.value - 25.0f);
    // In a viewport 800 px wide the highest x is 776, so a mouse at 790 with a grab of 3 gives
    // 793, cut to 776.
    return {vorn::px(std::clamp(mouse.x.value + grab.x.value, 5.0f, x_high)),
            vorn::px(std::clamp(mouse.y.value + grab.y.value, 11.0f, y_high))};
}

}  // namespace carry

namespace {

// From the hit area's origin to the figure's anchor.
constexpr vorn::Point<vorn::Pixels> to_anchor{vorn::px(9), vorn::px(15)};

// Gives the bounds only when exactly one target with this id is on screen; with none or several
// there is no telling which one was pressed.
std::optional<vorn::Bounds<vorn::Pixels>> only(std::string_view id, vorn::Window const& window, vorn::App const& app)
{
    auto const all = ui::vael_target::VaelTargets::all_on_screen(id, window, app);
    if (all.size() != 1) {
        return std::nullopt;
    }
    return all.front();
}

}  // namespace

// Builds the figure's hit area. Its callbacks hold only a weak handle, so an element that outlives
// the companion does nothing to it.
vorn::AnyElement Vael::render_pointer(vorn::WeakEntity<Vael> self, bool occlude)
{
    vorn::Div pointer = vorn::div()
                            .id("vael-pointer")
                            .w(vorn::px(37))
                            .h(vorn::px(44))
                            .cursor(vorn::CursorStyle::OpenHand)
                            // The figure is a node of its own, so that a screen reader finds it.
                            .role(vorn::A11yRole::Image)
                            .aria_label(util::SharedString::from_static("Vael"))
                            .on_mouse_down(vorn::MouseButton::right(),
                                           [self](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) {
                                               app.stop_propagation();
                                               (void)self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                                                   v.open_menu(window, c);
                                               });
                                           })
                            .on_mouse_down(vorn::MouseButton::left(),
                                           [self](vorn::MouseDownEvent const& event, vorn::Window& window, vorn::App& app) {
                                               // The answer is whether the press was used up, not
                                               // whether a carry began. Once the companion is gone
                                               // it counts as used up, so the press is not passed
                                               // on.
                                               bool const taken = self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                                                                          return v.start_carrying(event.position, window, c);
                                                                      })
                                                                      .value_or(true);
                                               if (taken) {
                                                   app.stop_propagation();
                                               }
                                           })
                            .child(ui::vael_target::VaelTarget(presence::pointer_target, vorn::div().size_full()));
    if (occlude) {
        pointer = std::move(pointer).occlude();
    }
    return vorn::into_any_element(std::move(pointer));
}

// False lets the press travel on to other handlers, and happens only while the figure points at
// something. True stops it, even when no carry could start.
bool Vael::start_carrying(vorn::Point<vorn::Pixels> mouse, vorn::Window& window, vorn::Context<Vael>& cx)
{
    // Docked, a figure sent to point at something stays on its errand. It sits on the control it
    // points at, so the press is the writer's, meant for that control: it is left to go through.
    if (figure_->spotlight()) {
        return false;
    }
    auto const hit = only("vael.pointer", window, cx);
    if (!hit) {
        return true;
    }
    // A hit area at (200, 100) puts the anchor at (209, 115).
    vorn::Point<vorn::Pixels> const anchor{hit->origin.x + to_anchor.x, hit->origin.y + to_anchor.y};
    // The carry starts at the anchor itself, so the figure does not jump at the press. With that
    // anchor and a press at (215, 120) the grab is (-6, -5); `carried_to` adds it back to each
    // later mouse position, so a mouse at (315, 220) puts the anchor at (309, 215).
    figure_->pick_up(carry::Carrying{anchor, {anchor.x - mouse.x, anchor.y - mouse.y}, anchor});
    cx.notify();
    return true;
}

// The listeners come with this element, so it has to be rendered for as long as the carry lasts;
// they cover the window because the mouse can leave the small hit area.
std::optional<vorn::AnyElement> Vael::render_carrying(bool is_carrying, vorn::Context<Vael>& cx)
{
    if (!is_carrying) {
        return std::nullopt;
    }
    auto self = cx.weak_entity();
    return vorn::into_any_element(
        window_listener([self](vorn::WindowInput& input) {
            input.set_cursor_style(vorn::CursorStyle::ClosedHand, std::nullopt);
            input.on_mouse_event<vorn::MouseMoveEvent>(
                [self](vorn::MouseMoveEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
                    if (phase != vorn::DispatchPhase::Bubble) {
                        return;
                    }
                    auto alive = self.update(app, [&](Vael& v, vorn::Context<Vael>& c) {
                        // A move without the left button means the release was never heard here,
                        // so the carry ends now instead of sticking to the mouse.
                        if (event.pressed_button != vorn::MouseButton::left()) {
                            v.put_down(window, c);
                            return;
                        }
                        if (v.figure_->carry_to(event.position, window.viewport_size())) {
                            c.notify();
                        }
                    });
                    if (!alive) {
                        util::log::debug(carry::target, "Vael went while the writer carried it");
                    }
                });
            input.on_mouse_event<vorn::MouseUpEvent>(
                [self](vorn::MouseUpEvent const&, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
                    // Acting in the capture phase ends the carry before any bubble handler gets
                    // the release.
                    if (phase != vorn::DispatchPhase::Capture) {
                        return;
                    }
                    auto alive = self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.put_down(window, c); });
                    if (!alive) {
                        util::log::debug(carry::target, "Vael went while the writer carried it");
                    }
                });
        })
            .absolute());
}

void Vael::put_down(vorn::Window&, vorn::Context<Vael>& cx)
{
    // The visit is taken at the release, not at the press. A second call finds nothing carried and
    // changes nothing, so both listeners may end the same carry.
    if (figure_->set_down(visit())) {
        cx.notify();
    }
}

// Names what the figure is busy with, for `holds` to compare as plain text. Two moments with the
// same string are one visit, so any change to these formats changes when a put-down place is given
// up.
std::string Vael::visit() const
{
    std::string first;
    switch (shows()) {
    case Shown::Saying:
    case Shown::Talking:
    case Shown::Nothing:
        // These three states share the turn's id, so going from one to another within a turn keeps
        // the place. Without a turn the first part stays empty.
        if (exchange_->turn()) {
            first = fmt::format("turn: {}", exchange_->turn()->id);
        }
        break;
    case Shown::PageBeingRead:
        first = "reading";
        break;
    case Shown::Remembering:
        first = "remembering";
        break;
    case Shown::RecapShown:
        first = "recap";
        break;
    case Shown::Offer:
        first = "stuck";
        break;
    case Shown::ReadingWalk:
        // Each reaction of the walk is a visit of its own, so the figure moves on.
        if (auto const* reaction = reading_->walked_to()) {
            first = fmt::format("walk: {}", reaction->id);
        }
        break;
    case Shown::NoticeShown:
        if (along_->notice()) {
            // The notice is one of two types, so when it is not a `Noticed` the `std::get` for
            // `Failed` cannot throw.
            auto const* noticed = std::get_if<follow::Noticed>(&*along_->notice());
            first = fmt::format("notice: {}", noticed ? std::string_view(noticed->notice.note)
                                                      : std::get<follow::Failed>(*along_->notice()).message.view());
        }
        break;
    case Shown::Purr:
        if (along_->struck()) {
            first = fmt::format("purr: {}", along_->struck()->striking);
        }
        break;
    }
    // The target is part of the visit, so pointing at another control starts a new one. Turn 7
    // with no spotlight gives "turn: 7 @ ".
    return fmt::format("{} @ {}", first, figure_->spotlight() ? figure_->spotlight()->target : std::string());
}

void Vael::rest_by_look(::presence::rig::Look look, vorn::Context<Vael>& cx)
{
    bool const idle = look == ::presence::rig::Look::Idle || look == ::presence::rig::Look::AtCaret;
    // Any other look drops the wait, so the 15 seconds must pass in idle looks without a break.
    // Going between `Idle` and `AtCaret` does not interrupt them.
    if (!idle || !figure_->put_down()) {
        figure_->stay();
        return;
    }
    // A wait already running is left alone; starting it afresh on each call would keep pushing the
    // way home further off.
    if (figure_->waits_to_go_home()) {
        return;
    }
    figure_->wait_to_go_home(cx.spawn([](vorn::WeakEntity<Vael> self, vorn::AsyncApp app) -> vorn::Task<void> {
        co_await app.background_executor().timer(carry::rest);
        auto alive = self.update(app, [](Vael& v, vorn::Context<Vael>& c) {
            v.figure_->go_home();
            c.notify();
        });
        if (!alive) {
            util::log::debug(carry::target, "Vael went before it went home");
        }
    }));
}

}  // namespace workspace::vael
