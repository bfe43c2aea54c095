#pragma once

// A canvas that lays out nothing and, as it paints, hands the window's input to `listen`, which
// registers its mouse listeners there: they hear every event in the window, before the element
// under the pointer does, without the canvas taking any of the window's area or input region.

#include "vorn/elements/canvas.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace workspace::vael {

template <typename F>
auto window_listener(F listen)
{
    return vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; },
                        [listen = std::move(listen)](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
                            if (vorn::WindowInput* input = window.input()) {
                                listen(*input);
                            }
                        });
}

}  // namespace workspace::vael
