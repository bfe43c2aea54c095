#pragma once

#include <span>
#include <string>

#include "orlith/deep_link.h"
#include "orlith/instance/activation_queue.h"

// What the running application does with links the desktop opens it with and with a reopen;
// the platform calls these on the main thread once the event loop runs.
namespace orlith {

// Queues an `open_url` for each accepted callback link, in order; refused links are dropped
// quietly, and a link the queue cannot take is dropped with a warning.
void offer_opened_links(instance::ActivationSender const& sender, deep_link::Protocol protocol,
                        std::span<std::string const> links);

// Queues one `activate`; when the queue cannot take it, the reopen is dropped.
void offer_reopen(instance::ActivationSender const& sender);

}  // namespace orlith
