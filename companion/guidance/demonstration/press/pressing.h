#pragma once

#include "vorn/app/app.h"

namespace workspace::vael {
class Vael;
}  // namespace workspace::vael

namespace workspace::vael::guidance::demonstration::press {

// Marks the span of one synthetic click of a demonstration, which the input protection lets
// through; nothing in guide mode.
void pressing(vorn::WeakEntity<Vael> const& vael, bool pressing, vorn::App& app);

}  // namespace workspace::vael::guidance::demonstration::press
