#pragma once

// The kit's on/off switch, whose thumb slides to the other end when the state its owner gives it
// changes. Reached by Tab even while disabled, so that it can still be read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::switch_ {

using ChangeHandler = std::shared_ptr<std::function<void(bool const&, vorn::Window&, vorn::App&)>>;

// What the switch drew last, kept under its id followed by "-drawn": how many changes of its
// state it has seen, so that each change starts a slide of its own.
struct Drawn {
    std::uint64_t count = 0;
    bool on = false;
};

// The thumb's left edge in rems at each end.
inline constexpr float thumb_off = 0.125f;
inline constexpr float thumb_on = 0.75f;

// The thumb's left edge `eased` of the way through a slide that ends at `on`'s end.
float thumb_left(bool on, float eased);

struct Switch {
    Switch(vorn::ElementId id, util::SharedString label, bool on) : label(std::move(label)), id(std::move(id)), on(on) {}

    // Called with the state the writer asks for, the opposite of `on`; the owner keeps the truth
    // and builds the switch again with it.
    ChangeHandler on_change;
    util::SharedString label;
    vorn::ElementId id;
    bool on;
    bool disabled = false;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::switch_
