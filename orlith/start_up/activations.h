#pragma once

#include "orlith/deep_link.h"
#include "orlith/instance/activation.h"
#include "orlith/ticket_ring.h"
#include "vorn/app/app.h"

// The activations the application is sent while it runs: brought to the front, or handed a
// callback link for the main window.
namespace orlith {

// Handles one activation whole, in the update the caller is in. A link of another deployment is
// logged and left; a link among the ring's recent ones is dropped without a word, and so is every
// activation while no window shows the main window.
void serve(instance::Activation const& activation, deep_link::Protocol protocol, TicketRing& ring, vorn::App& app);

}  // namespace orlith
