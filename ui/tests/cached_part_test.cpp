// A cached part copied while it shows the same.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/cached_part.h"
#include "ui/tests/kit_fixture.h"
#include "ui/vael_target.h"

namespace ui {
namespace {

using testing::KitFixture;
using vorn::px;

// A part that counts how often it is drawn and names what it shows in its target's label.
struct Label {
    std::string text;
    int* renders = nullptr;

    bool shows_same(Label const& other) const { return text == other.text; }
    vorn::AnyElement render(vorn::Window&, vorn::App&) &&
    {
        ++*renders;
        return vorn::into_any_element(
            vael_target::VaelTarget("part.label", vorn::div().w(px(80)).h(px(20))).label(util::SharedString(text)));
    }
};

TEST(CachedPart, IsCopiedWhileItShowsTheSameAndDrawnAfreshInTheFrameItChanges)
{
    std::optional<vorn::Entity<cached_part::Held<Label>>> held;
    std::string text = "Salt Road";
    int renders = 0;
    KitFixture f([&](vorn::Window& window, vorn::App& app) {
        vael_target::VaelTargets::next_frame(window, app);
        return vorn::into_any_element(testing::page().child(
            cached_part::draw(held, Label{text, &renders}, vorn::div().w(px(80)).h(px(20)).style(), app)));
    });
    auto shown = [&] {
        return f.with_window([](vorn::Window& window, vorn::App& app) {
            auto drawn = vael_target::VaelTargets::on_screen(window, app);
            return drawn.size() == 1 && drawn.front().label ? std::string(drawn.front().label->view()) : std::string("none");
        });
    };
    ASSERT_EQ(shown(), "Salt Road");
    // Drawn uncached in the frame it was made, it draws once more into its cache.
    f.draw();
    int const first = renders;

    // The parent draws afresh, as on a key: the part's output is copied, target and all.
    f.draw();
    f.draw();
    EXPECT_EQ(renders, first) << "copied while it shows the same";
    EXPECT_EQ(shown(), "Salt Road");

    // Handed a new look, it shows it in that very frame, and is copied again after.
    text = "Long Winter";
    f.draw();
    EXPECT_EQ(shown(), "Long Winter");
    int const changed = renders;
    EXPECT_GT(changed, first);
    f.draw();
    f.draw();
    EXPECT_EQ(renders, changed + 1) << "once more, as it goes back to its cache";
    int const settled = renders;
    EXPECT_EQ(shown(), "Long Winter");

    // Notified itself (its hover, say), it draws afresh though its parent's look is the same.
    f.cx.update_entity(*held, [](cached_part::Held<Label>&, vorn::Context<cached_part::Held<Label>>& c) { c.notify(); });
    f.draw();
    EXPECT_EQ(renders, settled + 1);
}

}  // namespace
}  // namespace ui
