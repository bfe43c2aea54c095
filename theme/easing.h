#pragma once

namespace theme {

// A cubic Bézier curve from (0, 0) to (1, 1) through the inner control points (x1, y1) and
// (x2, y2): the one easing curve of the program. Every motion eases through `ease`, so that the
// same curve and duration give the same value in every view.
struct Easing {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 1.0f;
    float y2 = 1.0f;

    // The curve's y where its x is `progress` (clamped to 0..1). x is solved by 24 halvings of the
    // curve's parameter, each midpoint taken in double precision and rounded to single, and y is
    // taken at the last midpoint: 0 gives a little above 0 (3·y1·2^-25), and 1 gives exactly 1, so
    // that a finished motion compares equal to its end.
    float ease(float progress) const;

    friend bool operator==(Easing const&, Easing const&) = default;
};

}  // namespace theme
