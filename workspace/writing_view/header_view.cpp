// The band above the page, drawn as a view of its own.

#include "workspace/writing_view/header_view.h"

#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "workspace/writing_view/header.h"

namespace workspace::writing_view::header_view {

vorn::AnyElement placed(vorn::Entity<HeaderView> const& view)
{
    return vorn::into_any_element(
        vorn::AnyView(view).cached(vorn::div().flex_none().w_full().h(vorn::rems(header::band_height_rem)).style()));
}

}  // namespace workspace::writing_view::header_view
