// The metrics of the kit's five control sizes.

#include "ui/control_size.h"

namespace ui {

namespace {

using theme::type_scale::caption;
using theme::type_scale::small_medium;

// In the order of the sizes.
constexpr ControlMetrics table[] = {
    {1.5f, 0.25f, 0.375f, 0.375f, 0.375f, 0.375f, 0.75f, caption},
    {1.75f, 0.375f, 0.5f, 0.5f, 0.375f, 0.5f, 0.875f, small_medium},
    {2.0f, 0.75f, 0.75f, 0.75f, 0.5f, 0.75f, 0.75f, caption},
    {2.25f, 0.75f, 0.75f, 0.75f, 0.5f, 0.75f, 0.75f, caption},
    {2.75f, 1.0f, 0.75f, 0.75f, 0.5f, 0.75f, 0.75f, caption},
};

}  // namespace

ControlMetrics const& metrics(ControlSize size) { return table[static_cast<std::size_t>(size)]; }

}  // namespace ui
