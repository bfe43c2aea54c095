// Handling links the desktop opens the application with, and reopens.

#include "orlith/handlers.h"

#include "util/log.h"

namespace orlith {

// Turns links and reopens into queue entries without waiting for room. Each link is parsed for the
// deployment's protocol before it is offered, and a refused one is skipped alone, so the links
// after it still get their turn.
void offer_opened_links(instance::ActivationSender const& sender, deep_link::Protocol protocol,
                        std::span<std::string const> links)
{
    for (auto const& link : links) {
        if (!deep_link::parse(link, protocol)) {
            continue;
        }
        if (!sender.offer(instance::Activation::open_url(link))) {
            util::log::warn("orlith", "a link Orlith was opened with arrived after it quit");
        }
    }
}

void offer_reopen(instance::ActivationSender const& sender)
{
    if (!sender.offer(instance::Activation::activate())) {
        util::log::debug("orlith", "the application could not queue a reopen");
    }
}

}  // namespace orlith
