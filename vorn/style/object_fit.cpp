// Placing an image inside its box by its fit.

#include "vorn/style/object_fit.h"

namespace vorn {

namespace {

// A size larger than the box makes the half-difference negative, so it spills evenly over both
// sides: width 200 in a box 100 wide at x 0 starts at x -50.
Bounds<Pixels> centered_within(Bounds<Pixels> box, Size<Pixels> size)
{
    return {{box.origin.x + (box.size.width - size.width) / 2.0f, box.origin.y + (box.size.height - size.height) / 2.0f},
            size};
}

}  // namespace

Bounds<Pixels> get_bounds(ObjectFit fit, Bounds<Pixels> box, Size<DevicePixels> image_size)
{
    float iw = static_cast<float>(image_size.width.value);
    float ih = static_cast<float>(image_size.height.value);
    float bw = box.size.width.value;
    float bh = box.size.height.value;
    // Both image sides must be non-zero, since the ratios and scales divide by them.
    float image_ratio = iw / ih;
    float box_ratio = bw / bh;

    // The tighter side sets the scale: a 200x100 image in a 100x100 box has ratio 2 against 1, so
    // it becomes 100x50.
    auto contain = [&] {
        Size<Pixels> s = box_ratio > image_ratio ? Size<Pixels>{px(bh / ih * iw), px(bh)}
                                                 : Size<Pixels>{px(bw), px(bw / iw * ih)};
        return centered_within(box, s);
    };

    switch (fit) {
    case ObjectFit::Fill: return box;
    case ObjectFit::Contain: return contain();
    case ObjectFit::Cover: {
        // The branches are swapped from contain, so the same image becomes 200x100 and overflows
        // sideways.
        Size<Pixels> s = box_ratio > image_ratio ? Size<Pixels>{px(bw), px(bw / iw * ih)}
                                                 : Size<Pixels>{px(bh / ih * iw), px(bh)};
        return centered_within(box, s);
    }
    case ObjectFit::ScaleDown:
        // Never enlarges: an image that fits on both axes keeps its size.
        if (box.size.width >= px(iw) && box.size.height >= px(ih)) {
            return centered_within(box, {px(iw), px(ih)});
        }
        return contain();
    // Starts at the box's origin, not centered.
    case ObjectFit::None: return {box.origin, {px(iw), px(ih)}};
    }
    return box;
}

}  // namespace vorn
