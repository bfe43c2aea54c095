#pragma once

// A rounded block standing where text or a card will appear, pulsing slowly between the palette's
// two skeleton colours: to the pulse colour in one second and back in the next.

#include <utility>

#include "vorn/element/element_id.h"
#include "vorn/elements/div.h"
#include "vorn/style/styled.h"

namespace ui::skeleton {

// The colour `x` of the way through a loop between `base` and `pulse`: the base at the start and
// end, the pulse halfway, each of hue, saturation, lightness and alpha on its own.
vorn::Hsla pulse_color(vorn::Hsla base, vorn::Hsla pulse, float x);

// Sized and placed by the caller through the styling builders; what the caller sets wins over the
// skeleton's own rounding.
class Skeleton : public vorn::Styled<Skeleton> {
public:
    explicit Skeleton(vorn::ElementId id) : id_(std::move(id)) {}

    vorn::StyleRefinement& style() { return style_; }
    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::StyleRefinement style_;
    vorn::ElementId id_;
};

}  // namespace ui::skeleton
