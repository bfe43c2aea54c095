#pragma once

namespace presence::color {

// A colour as the painters hand it on: three gamma-encoded channels, 0..255 each.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    friend bool operator==(Rgb const&, Rgb const&) = default;
};

}  // namespace presence::color
