// Painting a burst of cloud discs with a soft edge and a rim.

#include "presence/cloud.h"

#include <algorithm>
#include <cmath>

#include "presence/color.h"

namespace presence::puff::cloud {

namespace discs {

// How much of a disc of radius `r` covers the device pixel at p: a one-device-pixel soft edge.
double coverage(double r, Point c, Point p, double scale)
{
    double const dx = p.x - c.x;
    double const dy = p.y - c.y;
    // Beyond the soft edge there is nothing to cover: most pixels of the box, for most discs.
    double const reach = r + 0.5 / scale;
    // Comparing squares spares the root. The tiny slack leaves borderline pixels to the exact
    // formula below, so rounding cannot cut the edge short. A reach of zero or less must skip this
    // test, as squaring would lose its sign.
    if (reach > 0 && dx * dx + dy * dy > reach * reach * (1 + 1e-12)) {
        return 0;
    }
    // With r = 10 at scale 2, a pixel 9.75 from the centre gets 1, one at 10 gets 0.5 and one at
    // 10.25 gets 0.
    return std::clamp((r - std::sqrt(dx * dx + dy * dy)) * scale + 0.5, 0.0, 1.0);
}

// When `from` is premultiplied, this is also the step that lays an opaque colour over it with
// coverage t: from * (1 - t) + to * t.
color::Rgb mixed(color::Rgb const& from, color::Rgb const& to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

}  // namespace discs

std::optional<Box> Cloud::covered(float scale, std::uint32_t width, std::uint32_t height) const
{
    if (circles.empty()) {
        return std::nullopt;
    }
    // The first centre is a real starting point for the minimum and maximum; the loop then grows
    // the box around every disc, this one included.
    Point low = circles[0].centre;
    Point high = low;
    for (Circle const& c : circles) {
        // The rim's radius as paint draws it, plus one logical pixel for the soft edge: radius 10
        // at level 0.5 reaches 5.5 + 1 = 6.5.
        double const reach = (c.radius + 1) * c.level + 1;
        low = {std::min(low.x, c.centre.x - reach), std::min(low.y, c.centre.y - reach)};
        high = {std::max(high.x, c.centre.x + reach), std::max(high.y, c.centre.y + reach)};
    }
    double const s = static_cast<double>(scale);
    double const left = std::max(std::floor(low.x * s), 0.0);
    double const top = std::max(std::floor(low.y * s), 0.0);
    double const right = std::min(std::ceil(high.x * s), static_cast<double>(width));
    double const bottom = std::min(std::ceil(high.y * s), static_cast<double>(height));
    // Written as negations so that an edge that is not a number also gives none. Past this point
    // both differences are positive, as the unsigned casts need.
    if (!(right > left) || !(bottom > top)) {
        return std::nullopt;
    }
    return Box{static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(right - left),
               static_cast<std::uint32_t>(bottom - top)};
}

Pixels Cloud::paint(bool light, Box box, float scale) const
{
    color::Rgb const highlight = light ? color::Rgb{255, 255, 255} : color::Rgb{0x3a, 0x3a, 0x3a};
    color::Rgb const body = light ? color::Rgb{0xee, 0xf0, 0xf4} : color::Rgb{0x2e, 0x2e, 0x2e};
    color::Rgb const rim = light ? color::Rgb{0xb8, 0xbc, 0xc7} : color::Rgb{0x5c, 0x5c, 0x5c};
    double const s = static_cast<double>(scale);

    // All zero, so a pixel that no disc reaches stays fully transparent without being written.
    Pixels pixels(std::size_t(box.width) * box.height * 4, 0);
    for (std::uint32_t j = 0; j < box.height; ++j) {
        for (std::uint32_t i = 0; i < box.width; ++i) {
            // Sampled at the pixel's middle and taken back to logical pixels: device column 100 at
            // scale 2 is x = 50.25.
            Point const p{(box.left + i + 0.5) / s, (box.top + j + 0.5) / s};
            // Premultiplied by the coverage gathered so far.
            color::Rgb colour;
            double alpha = 0;
            // All rims lie beneath all bodies, so neighbouring puffs merge into one outline.
            for (Circle const& circle : circles) {
                // The extra 1 is scaled by the level too, so the rim thins as a disc shrinks:
                // radius 10 at level 0.5 has a body of 5 and a rim out to 5.5.
                double const r = (circle.radius + 1) * circle.level;
                if (r > 0) {
                    double const cov = discs::coverage(r, circle.centre, p, s);
                    if (cov > 0) {
                        colour = discs::mixed(colour, rim, cov);
                        alpha += (1 - alpha) * cov;
                    }
                }
            }
            // Bodies go on in list order, so a later circle covers an earlier one where they
            // overlap.
            for (Circle const& circle : circles) {
                double const r = circle.radius * circle.level;
                if (r > 0) {
                    double const cov = discs::coverage(r, circle.centre, p, s);
                    if (cov > 0) {
                        // A disc of the same size moved up and to the left (y grows downward).
                        // Where it covers the pixel the highlight shows, which leaves a crescent
                        // of the body colour at the lower right.
                        Point const lit{circle.centre.x - 0.22 * r, circle.centre.y - 0.3 * r};
                        color::Rgb const shaded = discs::mixed(body, highlight, discs::coverage(r, lit, p, s));
                        colour = discs::mixed(colour, shaded, cov);
                        alpha += (1 - alpha) * cov;
                    }
                }
            }
            if (alpha > 0) {
                std::uint8_t* out = pixels.data() + (std::size_t(j) * box.width + i) * 4;
                // Pixels holds straight alpha, so the gathered coverage is divided out again. One
                // rim at coverage 0.5 gathers half its colour, and dividing by 0.5 restores it in
                // full.
                out[0] = byte_of(colour.b / alpha);
                out[1] = byte_of(colour.g / alpha);
                out[2] = byte_of(colour.r / alpha);
                out[3] = byte_of(255 * alpha);
            }
        }
    }
    return pixels;
}

}  // namespace presence::puff::cloud
