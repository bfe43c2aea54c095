#pragma once

// A container whose height glides to the natural height of its content instead of jumping when
// the content grows or shrinks. The content is laid out at its full height, pinned to the top or
// bottom edge and clipped meanwhile; it is measured after every prepaint, and a change starts a
// run that the following frames show.

#include <optional>
#include <utility>

#include "ui/motion/motion.h"
#include "vorn/elements/div.h"

namespace ui::motion::height {

// What the container remembers between frames.
struct Growth {
    // The content's height last measured, logical pixels; none before the first measurement.
    std::optional<float> target;
    // The height shown when the current run began.
    float from = 0.0f;
    // When the current run began; none while no run has been started (`target` is shown as is).
    std::optional<vorn::Instant> since;

    // The height on screen at `now`: none before the first measurement; with reduced motion, or
    // without a run, the target.
    std::optional<float> shown(Timing const& timing, vorn::Instant now, bool reduced_motion) const;
    // Takes in a measured height; whether anything changed. A height different from the target
    // starts a run from the height on screen.
    bool measure(float height, Timing const& timing, vorn::Instant now, bool reduced_motion);
};

class EasedHeight {
public:
    EasedHeight(vorn::ElementId id, Timing const& timing, vorn::AnyElement child)
        : id_(std::move(id)), timing_(timing), child_(std::move(child))
    {
    }
    template <typename E>
        requires vorn::IntoElement<E>
    EasedHeight(vorn::ElementId id, Timing const& timing, E child)
        : EasedHeight(std::move(id), timing, vorn::into_any_element(std::move(child)))
    {
    }

    // The container with the caller's styles (width, background, corners and the like); its
    // children-prepainted listener is replaced.
    EasedHeight container(vorn::Div container) &&
    {
        container_ = std::move(container);
        return std::move(*this);
    }
    // Pins the content to the bottom edge, so that it is revealed from the top as it grows.
    EasedHeight anchor_bottom(bool bottom = true) &&
    {
        anchor_bottom_ = bottom;
        return std::move(*this);
    }

    vorn::Div render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::Div container_ = vorn::div();
    vorn::ElementId id_;
    Timing timing_;
    vorn::AnyElement child_;
    bool anchor_bottom_ = false;
};

}  // namespace ui::motion::height
