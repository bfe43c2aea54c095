// The placeholder page shown while a page loads.

#include "editor/skeleton.h"

#include <algorithm>
#include <array>

#include "editor/appearance.h"
#include "editor/frame.h"
#include "ui/skeleton.h"
#include "vorn/window/window.h"

namespace editor::skeleton {

namespace {

using vorn::px;

// Stands in for the page with an element that builds its bars as a separate tree. `request_layout`
// only claims space, `prepaint` works out the column once the bounds are known and lays the bars
// out in it, and `paint` draws the tree handed over as paint state. The element itself holds
// nothing but the title's measures.
constexpr float title_width = 522.0f;
constexpr std::array<float, 3> line_widths{712.0f, 632.0f, 666.0f};
constexpr int paragraphs = 6;

}  // namespace

std::pair<vorn::LayoutId, DocumentSkeleton::LayoutState> DocumentSkeleton::request_layout(vorn::GlobalElementId const*,
                                                                                          vorn::Window& window,
                                                                                          vorn::App& app)
{
    // The bars are not passed as children here, because their widths depend on bounds that exist
    // only in `prepaint`.
    vorn::Style style;
    style.size = {vorn::relative(1.0f), vorn::relative(1.0f)};
    return {window.request_layout(style, {}, app), {}};
}

DocumentSkeleton::PaintState DocumentSkeleton::prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds,
                                                        LayoutState&, vorn::Window& window, vorn::App& app)
{
    float const rem = window.rem_size().value;
    // Falls back to a default appearance when the application has set none.
    appearance::Appearance const look = app.has_global<appearance::Appearance>() ? app.global<appearance::Appearance>()
                                                                                  : appearance::Appearance{};
    frame::Column const column =
        frame::Column::create(look, rem, window.viewport_size(), bounds.left().value, bounds.size.width.value);
    float const w = column.width;

    vorn::Div box = vorn::div().flex().flex_col().w(px(w)).gap(px(1.5f * rem));
    // Widths are upper limits: in a column 600 wide the title stays at 522, while all three line
    // widths shrink to 600.
    box = std::move(box).child(ui::skeleton::Skeleton("skeleton-title")
                                   .w(px(std::min(w, title_width)))
                                   .h(px(title_size_ * rem * title_line_))
                                   .render(window, app));
    for (int p = 0; p < paragraphs; ++p) {
        vorn::Div paragraph = vorn::div().flex().flex_col().gap(px(0.5f * rem));
        for (std::size_t l = 0; l < line_widths.size(); ++l) {
            vorn::ElementId const id(vorn::ElementId::NamedInteger{util::SharedString("skeleton-line"), 3u * p + l});
            paragraph = std::move(paragraph).child(
                ui::skeleton::Skeleton(id).w(px(std::min(w, line_widths[l]))).h(px(rem)).render(window, app));
        }
        box = std::move(box).child(std::move(paragraph));
    }
    // Laid out as a root of its own, with the column's width fixed and the height left to the
    // content, so it can be taller than the bounds; `paint` clips it.
    vorn::AnyElement tree = vorn::into_any_element(std::move(box));
    (void)tree.prepaint_as_root({px(column.x), bounds.top() + px(2.0f * rem)},
                                {vorn::AvailableSpace::definite(px(w)), vorn::AvailableSpace::min_content()}, window, app);
    return tree;
}

void DocumentSkeleton::paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                             PaintState& tree, vorn::Window& window, vorn::App& app)
{
    if (!tree) {
        return;
    }
    window.with_content_mask(vorn::ContentMask<vorn::Pixels>{bounds}, [&] { tree->paint(window, app); });
}

}  // namespace editor::skeleton
