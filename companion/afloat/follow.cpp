// When the companion floats and when it comes back: the main window's activation and visibility,
// and Orlith's active state, each time they change.

#include "util/log.h"
#include "vorn/platform/platform_window.h"
#include "vorn/window/window.h"
#include "companion/afloat/afloat.h"
#include "companion/vael.h"

namespace workspace::vael {

namespace afloat {

// Turns three kinds of change into one decision. The main window's activation, its visibility and
// the application's active state each lead to Vael::follow_the_writer, which sends the companion
// afloat or brings it back. The observers hold the companion weakly, so they don't keep it alive,
// and the caller has to keep the returned subscriptions.
std::vector<vorn::Subscription> follow_the_writer(vorn::Window& window, vorn::Context<Vael>& cx)
{
    std::vector<vorn::Subscription> observers;
    auto self = cx.weak_entity();
    // The window observers end with the companion.
    observers.push_back(window.observe_activation([self](vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.follow_the_writer(window, c); }).has_value();
    }));
    observers.push_back(window.observe_visibility([self](vorn::WindowVisibility, vorn::Window& window, vorn::App& app) {
        return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.follow_the_writer(window, c); }).has_value();
    }));
    observers.push_back(cx->on_application_active_change([self, home = window.handle()](vorn::App& app) {
        // This observer is handed no window, so it finds the main one by its handle, and either
        // that or the companion may be gone.
        auto followed = app.update_window_id<vorn::Window>(home.window_id(), [&](vorn::Window& window, vorn::App& app) {
            return self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { v.follow_the_writer(window, c); });
        });
        if (!followed || !*followed) {
            util::log::debug(target, "Vael or Orlith's window went as the writer moved: {}",
                             followed ? followed->error().message() : followed.error().message());
        }
        return true;
    }));
    return observers;
}

}  // namespace afloat

void Vael::follow_the_writer(vorn::Window& window, vorn::Context<Vael>& cx)
{
    // There is a third case: the application is active and the main window visible but not the
    // active window. Neither branch runs then, and the companion stays where it is.
    if (!cx->is_active() || window.visibility() == vorn::WindowVisibility::Hidden) {
        go_afloat(window, cx);
    } else if (window.active) {
        come_back(window, cx);
    }
}

}  // namespace workspace::vael
