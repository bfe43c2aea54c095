// The placeholder page's bars.

#include "editor/skeleton.h"

#include <gtest/gtest.h>

#include "editor/tests/view_fixture.h"

namespace editor::skeleton {
namespace {

using vorn::px;

struct SkeletonScreen {
    vorn::AnyElement render(vorn::Window&, vorn::Context<SkeletonScreen>&)
    {
        return vorn::into_any_element(vorn::div().size_full().child(DocumentSkeleton(3.0f, 1.2084f)));
    }
};

// The widths of the bars a window of `width` draws, in order, and the column's width.
std::pair<std::vector<float>, float> bars(float width)
{
    testing::ViewFixture f("<p></p>", {px(width), px(300)});
    auto screen = f.cx.new_entity<SkeletonScreen>([](vorn::Context<SkeletonScreen>&) { return SkeletonScreen{}; });
    f.with_window([&](vorn::Window& window, vorn::App&) { window.set_root(vorn::AnyView(screen)); });
    f.draw();
    float const column = f.cx.update([&](vorn::App& app) {
        return frame::Column::create(app.global<appearance::Appearance>(), 16.0f, {px(width), px(300)}, 0, width).width;
    });
    std::vector<vorn::Quad> quads = f.scene().quads();
    std::ranges::sort(quads, {}, [](vorn::Quad const& q) { return std::pair(q.bounds.origin.y.value, q.bounds.origin.x.value); });
    std::vector<float> widths;
    for (vorn::Quad const& q : quads) {
        EXPECT_LE(q.content_mask.bounds.bottom().value, 300.0f) << "clipped to the element";
        widths.push_back(q.bounds.size.width.value);
    }
    return {widths, column};
}

TEST(DocumentSkeleton, BarsAreAsWideAsTheirMeasureOrTheColumn)
{
    for (float window : {560.0f, 1000.0f, 1400.0f}) {
        auto const [widths, column] = bars(window);
        ASSERT_FALSE(widths.empty()) << window;
        // Bars are snapped to whole device pixels.
        EXPECT_NEAR(widths[0], std::min(column, 522.0f), 1.0f) << window;
        // Only what fits in 300 pixels is painted: the title and the first lines.
        float const expected[] = {712.0f, 632.0f, 666.0f};
        for (std::size_t i = 1; i < widths.size(); ++i) {
            EXPECT_NEAR(widths[i], std::min(column, expected[(i - 1) % 3]), 1.0f) << window << " bar " << i;
        }
        EXPECT_LT(widths.size(), 19u) << "bars below the element are clipped away";
    }
}

}  // namespace
}  // namespace editor::skeleton
