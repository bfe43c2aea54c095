#pragma once

// How every button of the dock and the caption reaches the companion: in its home window, also
// when the click came from another of the application's windows.

#include "ui/press.h"
#include "util/log.h"
#include "vorn/window/window.h"
#include "companion/turn/conversation.h"
#include "companion/vael.h"

namespace workspace::vael {

template <typename F>
auto Vael::listener(F handler, vorn::Context<Vael>& cx) const
{
    return ui::press::ClickHandler([home = app_window(), self = cx.weak_entity(), handler = std::move(handler)](vorn::ClickEvent const& event,
                                                                                       vorn::Window& window, vorn::App& app) {
        util::Result<void> done;
        if (window.handle() == home) {
            done = self.update(app, [&](Vael& v, vorn::Context<Vael>& c) { handler(v, event, window, c); });
        } else {
            auto updated = app.update_window_id<vorn::Window>(home.window_id(), [&](vorn::Window& at_home, vorn::App& a) {
                return self.update(a, [&](Vael& v, vorn::Context<Vael>& c) { handler(v, event, at_home, c); });
            });
            done = updated ? *updated : util::Result<void>(std::unexpected(updated.error()));
        }
        if (!done) {
            util::log::debug(target, "Vael or its window went as the writer acted: {:#}", done.error());
        }
    });
}

}  // namespace workspace::vael
