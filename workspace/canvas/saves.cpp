// The canvas's saves under way and the spots of the cards being made.

#include "workspace/canvas/saves.h"

namespace workspace::canvas {

std::vector<camera::Area> Saves::reserved() const
{
    std::vector<camera::Area> spots;
    spots.reserve(making_.size());
    for (auto const& [n, making] : making_) {
        spots.push_back(making.first);
    }
    return spots;
}

}  // namespace workspace::canvas
