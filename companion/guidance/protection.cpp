// Holding back the writer's presses while a demonstration plays.

#include "companion/guidance/protection.h"
#include "ui/vael_target.h"

#include <algorithm>

#include "ui/text_area/text_area.h"
#include "vorn/input/keystroke_event.h"
#include "vorn/window/frame.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"
#include "companion/figure/window_listener.h"
#include "companion/guidance/walkthroughs.h"
#include "companion/links.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace {

using ui::vael_target::Drawn;

// The one target with this id on screen lies under the press; two of them (a stale caption beside
// a new one) leave it unclear which the writer meant, so neither lets the press through.
bool inside_only(std::string_view id, vorn::Point<vorn::Pixels> at, std::span<Drawn const> drawn)
{
    Drawn const* found = nullptr;
    for (auto const& target : drawn) {
        if (target.id == id) {
            if (found) {
                return false;
            }
            found = &target;
        }
    }
    return found && found->bounds.contains(at);
}

// The window's title bar lies frontmost under the pointer: a press there is the window's to move
// it, while one on a button drawn over the bar (the window's menu) is that button's.
bool on_bare_title_bar(vorn::Window& window)
{
    auto const* input = window.input();
    if (!input || input->pointer_hit_test().ids.empty()) {
        return false;
    }
    vorn::HitboxId const front = input->pointer_hit_test().ids.front();
    return std::ranges::any_of(window.rendered_frame().window_control_hitboxes, [&](vorn::WindowControlHitbox const& control) {
        return control.area == vorn::WindowControlArea::Move && control.hitbox.id == front;
    });
}

}  // namespace

bool Vael::holds_key(std::string_view key, std::optional<vorn::FocusId> focused, vorn::App const& app) const
{
    if (!walkthroughs_->current() || !walkthroughs_->current()->holds()) {
        return false;
    }
    // Tab and Escape would leave the message field, the writer's way to the companion.
    if (key == "tab" || key == "escape") {
        return true;
    }
    return focused != links_->message_field().read(app).focus_handle.id();
}

bool Vael::ends_walkthrough(std::string_view key) const
{
    return key == "escape" && walkthroughs_->current() && walkthroughs_->current()->status == guidance::Status::running;
}

bool Vael::holds_press(vorn::Point<vorn::Pixels> at, std::span<ui::vael_target::Drawn const> drawn) const
{
    if (!walkthroughs_->current() || !walkthroughs_->current()->holds() || walkthroughs_->current()->pressing) {
        return false;
    }
    return !inside_only("vael.dock", at, drawn) && !inside_only("vael.caption", at, drawn);
}

}  // namespace workspace::vael

namespace workspace::vael::guidance::protection {

vorn::Subscription hold_keys(vorn::Window& window, vorn::WeakEntity<Vael> vael, vorn::App& app)
{
    return app.intercept_keystrokes([own = window.handle(), vael = std::move(vael)](vorn::KeystrokeEvent const& event,
                                                                                    vorn::Window& window, vorn::App& app) {
        if (window.handle() != own) {
            return true;
        }
        auto companion = vael.upgrade();
        if (!companion) {
            return true;
        }
        // Escape stays held from the rest of the window during a demonstration, yet it is the
        // writer's way out of one: it ends the walkthrough, as it ends guide mode.
        bool const held = companion->read(app).holds_key(event.keystroke.key, window.focused(), app);
        if (companion->read(app).ends_walkthrough(event.keystroke.key)) {
            companion->update(app, [](Vael& v, vorn::Context<Vael>& cx) { v.stop_walkthrough(cx); });
        }
        if (held) {
            app.stop_propagation();
        }
        return true;
    });
}

namespace {

// Hears every press in the window, before the element under it does.
template <typename F>
vorn::AnyElement press_listener(F listener)
{
    return vorn::into_any_element(
        window_listener([listener](vorn::WindowInput& input) { input.on_mouse_event<vorn::MouseDownEvent>(listener); })
            .absolute()
            .left(vorn::px(0))
            .top(vorn::px(0)));
}

}  // namespace

vorn::Div protect(vorn::Div root, vorn::WeakEntity<Vael> const& vael)
{
    auto holds_key = [vael](vorn::KeyDownEvent const& event, vorn::Window& window, vorn::App& app) {
        auto companion = vael.upgrade();
        if (companion && companion->read(app).holds_key(event.keystroke.key, window.focused(), app)) {
            app.stop_propagation();
        }
    };
    auto holds_press = [vael](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Capture) {
            return;
        }
        auto companion = vael.upgrade();
        if (!companion) {
            return;
        }
        // The window's own title-bar controls stay the writer's: the window can always be moved,
        // minimised or closed.
        if (auto const area = window.window_control_area(); area && (*area != vorn::WindowControlArea::Move || on_bare_title_bar(window))) {
            return;
        }
        if (companion->read(app).holds_press(event.position, ui::vael_target::VaelTargets::on_screen(window, app))) {
            app.stop_propagation();
        }
    };
    // Painted first of the root's children, its listener sees a press before any element does.
    return std::move(root).capture_key_down(std::move(holds_key)).child(press_listener(holds_press));
}

vorn::Div hold_beneath_title_bar(vorn::Div root, vorn::WeakEntity<Vael> const& vael)
{
    auto holds_press = [vael](vorn::MouseDownEvent const& event, vorn::DispatchPhase phase, vorn::Window& window, vorn::App& app) {
        if (phase != vorn::DispatchPhase::Bubble || !on_bare_title_bar(window)) {
            return;
        }
        auto companion = vael.upgrade();
        if (companion && companion->read(app).holds_press(event.position, ui::vael_target::VaelTargets::on_screen(window, app))) {
            app.stop_propagation();
        }
    };
    // Painted last of the root's children, its listener is the first of the workspace's to hear a
    // bubbling press, and the title bar drawn over the workspace has heard it already.
    return std::move(root).child(press_listener(holds_press));
}

}  // namespace workspace::vael::guidance::protection
