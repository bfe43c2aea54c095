#pragma once

// Pieces every section of the gallery is built from: a captioned card, a switch with its label
// beside it, and a record of where an element was drawn, so that a test can point at it as the
// writer would.

#include <functional>
#include <memory>
#include <string_view>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace gallery {

// A card of `width` pixels with a small caption over `body`.
vorn::Div card(std::string_view caption, vorn::AnyElement body, vorn::App& app, float width = 300.0f);

// `element` in a box that writes, each frame, where it was drawn to `drawn_at`, in window
// coordinates.
vorn::Div recorded(vorn::AnyElement element, std::shared_ptr<vorn::Bounds<vorn::Pixels>> drawn_at);

// A control with its label after it; the control stays the one element that takes the click.
vorn::Div labelled(vorn::AnyElement control, util::SharedString label, vorn::App& app);

// The kit's switch labelled `label`, showing `on`, that calls `flip` when pressed and records where
// the switch itself was drawn to `drawn_at`.
vorn::Div switch_row(vorn::ElementId id, util::SharedString label, bool on, std::function<void(vorn::App&)> flip,
                     std::shared_ptr<vorn::Bounds<vorn::Pixels>> drawn_at, vorn::App& app);

}  // namespace gallery
