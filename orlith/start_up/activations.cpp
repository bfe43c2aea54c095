// Serving one activation: the application brought to the front, the main window made key or handed a link.
#include "orlith/start_up/activations.h"

#include "orlith/log_target.h"
#include "orlith/start_up/main_window_opening.h"
#include "util/log.h"
#include "vorn/platform/platform.h"

namespace orlith {

void serve(instance::Activation const& activation, deep_link::Protocol protocol, TicketRing& ring, vorn::App& app)
{
    std::optional<deep_link::Callback> link;
    if (activation.kind == instance::Activation::Kind::open_url) {
        link = deep_link::parse_callback(activation.url, protocol);
        if (!link) {
            util::log::info(log_target, "Orlith was opened with a link it does not know");
            return;
        }
        if (!ring.first_time(link->ticket)) {
            return;
        }
    }
    app.platform().activate(true);
    auto const main = main_window_handle(app);
    if (!main) {
        // A link is dropped here, and its digest stays in the ring.
        return;
    }
    bool const activated = activate_main_window(*main, app);
    if (!link) {
        if (!activated) {
            util::log::debug(log_target, "the main window closed as it was activated");
        }
        return;
    }
    if (auto opened = open_link(*main, std::move(*link), app); !opened) {
        util::log::debug(log_target, "the window closed as a link arrived: {:#}", opened.error());
    }
}

}  // namespace orlith
