// The companion's floating form: the figure at its perch with its caption, over a window that
// lets the pointer through everywhere but where they block it.

#include "companion/presence/presence.h"
#include "theme/theme.h"
#include "ui/motion/transition.h"
#include "util/log.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "companion/afloat/afloat.h"
#include "companion/dock/dock.h"
#include "companion/dock/motion.h"
#include "companion/figure/figure.h"
#include "companion/figure/window_listener.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

namespace transition = ui::motion::transition;
using dock::barely;
using dock::grown_timing;
using dock::shown_timing;

// Hears every press in the window before the element under it does. It takes no part of the
// window's input region: presses beside the figure and caption reach other applications.
vorn::AnyElement press_listener(vorn::WeakEntity<Vael> self)
{
    return vorn::into_any_element(
        window_listener([self](vorn::WindowInput& input) {
            input.on_mouse_event<vorn::MouseDownEvent>(
                [self](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
                    // The listener is called for other dispatch phases too; without this test one
                    // press could reach `pressed` more than once.
                    if (phase != vorn::DispatchPhase::Capture) {
                        return;
                    }
                    if (!self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.pressed(event.position, window, c); })) {
                        util::log::debug(afloat::target, "Vael went as the writer pressed on the screen");
                    }
                });
        })
            .absolute()
            .inset(vorn::px(0)));
}

}  // namespace

// Draws the companion from the state that go_afloat and record_afloat left in dock_, figure_ and
// floating_. Hiding doesn't drop the figure at once, and a caption is added only when
// render_caption returns one.
vorn::AnyElement Vael::render_afloat(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // The look is read once, so that rest_by_look and the figure below work from the same one.
    auto const look_now = look(cx);
    rest_by_look(look_now, cx);
    // The growth has to be known before the caption is built, as render_caption takes it.
    float const growth = transition::toggled(vorn::ElementId("vael-follow-up-grown"), dock_->follow_up_open(), grown_timing, window, cx);
    std::optional<vorn::AnyElement> caption = render_caption(nullptr, window, cx, growth);
    // hidden() flips at once, while `shown` follows over shown_timing. The figure stays visible
    // until `shown` falls below `barely`, so it leaves gradually.
    float const shown = transition::toggled(vorn::ElementId("vael-presence-shown"), !dock_->hidden(), shown_timing, window, cx);
    auto self = cx.weak_entity();
    presence::PointerBuild pointer = [self, hidden = dock_->hidden()] {
        // A hidden companion gets an empty element here, so the figure has no pointer area of its
        // own while it is still leaving.
        return hidden ? vorn::into_any_element(vorn::div()) : render_pointer(self, true);
    };
    // The closure reads the figure's place when it runs rather than capturing it now, so a carry
    // or a new record since then counts. It holds the companion weakly and gives an empty Aim once
    // that is gone.
    presence::Presence figure = presence::Presence([self](vorn::Window&, vorn::App& app) {
                                    auto alive = self.upgrade();
                                    if (!alive) {
                                        return presence::Aim{};
                                    }
                                    Vael const& v = alive->read(app);
                                    // A carry comes before the recorded perch, so the figure
                                    // follows the writer's hand while it is held. With neither,
                                    // the place is 0,0: window() returns null once the record is
                                    // taken out, and the closure may still run then.
                                    auto const spot = v.figure_->carrying() ? v.figure_->carrying()->position
                                                      : v.floating_->window() ? v.floating_->window()->perch
                                                                 : vorn::Point<vorn::Pixels>{};
                                    return presence::Aim{std::nullopt, spot, false};
                                })
                                    .pointer(std::move(pointer))
                                    .moved_flag(figure_->moved_slot())
                                    .light(!theme::ActiveTheme::theme(cx).is_dark)
                                    .held((figure_->carrying() != nullptr))
                                    .visible(!dock_->hidden() || shown >= barely)
                                    .look(look_now)
                                    .layer(0, shown);
    if (caption) {
        // The caption's controls take the pointer, so they are part of the window's input region.
        figure = std::move(figure).caption(vorn::into_any_element(vorn::div().occlude().child(std::move(*caption))));
    }
    vorn::Div root = vorn::div()
                         .id("vael")
                         .absolute()
                         .inset(vorn::px(0))
                         .child(press_listener(self))
                         .child(vorn::AnyElement::make(std::move(figure)));
    // This may return nothing, so the carried element is added only when there is one, after the
    // figure in child order.
    if (auto carried = render_carrying((figure_->carrying() != nullptr), cx)) {
        root = std::move(root).child(std::move(*carried));
    }
    return vorn::into_any_element(std::move(root));
}

}  // namespace workspace::vael
