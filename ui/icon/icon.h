#pragma once

// An icon in a square of `size` rems, drawn at its fitted size in the centre and tinted `color`.

#include "ui/icon/icon_name.h"
#include "vorn/elements/div.h"
#include "vorn/elements/svg.h"

namespace ui::icon {

struct Icon {
    IconName name;
    float size;
    vorn::Hsla color;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

// The icon's own SVG element at its fitted size, for controls that style it further (a hover
// colour of their group).
vorn::Svg fitted_svg(IconName name, float size);

}  // namespace ui::icon

namespace ui::menu_row {

// A square cell of side `size` rems that centres `icon`, or stays empty, so that menu rows with
// and without icons line up.
vorn::AnyElement slot(std::optional<icon::Icon> icon, float size);

}  // namespace ui::menu_row
