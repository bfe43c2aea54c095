#pragma once

#include "vorn/app/app.h"

namespace workspace::vael {
class Vael;
}  // namespace workspace::vael

namespace workspace::vael::guidance::demonstration {

// Whether the companion's pointer has reached the control of the caption it presents now: the
// figure reports the bounds it reached, and they are those of the one control of that id drawn
// in the last frame. False while it travels or points at nothing.
bool arrived(Vael const& vael, vorn::Window const& window, vorn::App const& app);

}  // namespace workspace::vael::guidance::demonstration
