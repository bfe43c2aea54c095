#include <gtest/gtest.h>

#include <algorithm>

#include "vorn/window/frame.h"
#include "vorn/window/tests/window_fixture.h"
#include "vorn/window_input/input_handler.h"
#include "vorn/window_input/window_input.h"

// Cached output that reads entities which are no views, and layers: what a notification of such an
// entity draws again, and what it leaves as it was.
namespace vorn {
namespace {

using testing::PaintBox;
using testing::paint_box;
using testing::test_box;
using testing::TestBox;
using testing::WindowFixture;

// A model: read by what draws, never drawn itself.
struct LayerShade {
    float hue = 0.0f;
};

void set_layer_hue(WindowFixture& f, Entity<LayerShade> const& shade, float hue)
{
    f.cx.update([&](App& app) {
        app.update_entity(shade, [&](LayerShade& s, Context<LayerShade>& cx) {
            s.hue = hue;
            cx.notify();
        });
    });
}

// Paints a quad in its model's hue.
struct ShadeSwatch {
    Entity<LayerShade> shade;
    std::vector<std::string>* log = nullptr;
    PaintBox render(Window&, Context<ShadeSwatch>& cx)
    {
        PaintBox box = paint_box(cx.read_entity(shade).hue);
        box.log = log;
        return box;
    }
};

struct SwatchPair {
    Entity<ShadeSwatch> reading;
    Entity<ShadeSwatch> other;
    TestBox render(Window&, Context<SwatchPair>&)
    {
        StyleRefinement const ten = std::move(test_box()).w(px(10)).h(px(10)).base;
        return std::move(test_box()).flex().size_full().child(AnyView(reading).cached(ten)).child(AnyView(other).cached(ten));
    }
};

TEST(WindowLayers, ACachedViewDrawsAgainWhenAModelItReadIsNotified)
{
    WindowFixture f;
    std::vector<std::string> log;
    Entity<LayerShade> read = f.cx.new_entity<LayerShade>([](Context<LayerShade>&) { return LayerShade{1.0f}; });
    Entity<LayerShade> fixed = f.cx.new_entity<LayerShade>([](Context<LayerShade>&) { return LayerShade{2.0f}; });
    auto swatch = [&](Entity<LayerShade> shade) { return f.cx.new_entity<ShadeSwatch>([&](Context<ShadeSwatch>&) { return ShadeSwatch{shade, &log}; }); };
    Entity<ShadeSwatch> reading = swatch(read);
    Entity<ShadeSwatch> other = swatch(fixed);
    Entity<SwatchPair> palette = f.cx.new_entity<SwatchPair>([&](Context<SwatchPair>&) { return SwatchPair{reading, other}; });
    f.set_root(AnyView(palette));
    f.draw();

    // Only the swatch that read the model draws again, in the model's new hue.
    log.clear();
    set_layer_hue(f, read, 3.0f);
    f.draw();
    EXPECT_EQ(log, (std::vector<std::string>{"3 prepaint", "3 paint"}));
    std::vector<float> hues = f.quad_hues();
    std::sort(hues.begin(), hues.end());
    EXPECT_EQ(hues, (std::vector<float>{2, 3}));
}

// A page whose box defers a layer in the hue of its model; both count their builds.
struct LayeredPage {
    Entity<LayerShade> shade;
    int* layer_builds = nullptr;
    int renders = 0;
    PaintBox render(Window&, Context<LayeredPage>&)
    {
        ++renders;
        PaintBox box = paint_box(9.0f);
        box.on_prepaint = [shade = shade, builds = layer_builds](GlobalElementId const*, Window& window, App&) {
            window.defer_layer(
                [shade, builds](Window& window, App& app) {
                    ++*builds;
                    AnyElement layer = into_any_element(paint_box(app.read_entity(shade).hue, px(4), px(4)));
                    (void)layer.layout_as_root({AvailableSpace::min_content(), AvailableSpace::min_content()}, window, app);
                    return layer;
                },
                {px(2), px(2)}, 1);
        };
        return box;
    }
};

// The page beside a swatch, each cached.
struct PageBeside {
    Entity<LayeredPage> page;
    Entity<ShadeSwatch> swatch;
    TestBox render(Window&, Context<PageBeside>&)
    {
        StyleRefinement const ten = std::move(test_box()).w(px(10)).h(px(10)).base;
        return std::move(test_box()).flex().size_full().child(AnyView(page).cached(ten)).child(AnyView(swatch).cached(ten));
    }
};

struct LayerFixture : WindowFixture {
    int builds = 0;
    std::vector<std::string> swatch_log;
    Entity<LayerShade> shade = cx.new_entity<LayerShade>([](Context<LayerShade>&) { return LayerShade{1.0f}; });
    Entity<LayerShade> beside = cx.new_entity<LayerShade>([](Context<LayerShade>&) { return LayerShade{7.0f}; });
    Entity<LayeredPage> page = cx.new_entity<LayeredPage>([&](Context<LayeredPage>&) { return LayeredPage{shade, &builds}; });
    Entity<ShadeSwatch> swatch = cx.new_entity<ShadeSwatch>([&](Context<ShadeSwatch>&) { return ShadeSwatch{beside, &swatch_log}; });
    Entity<PageBeside> desk = cx.new_entity<PageBeside>([&](Context<PageBeside>&) { return PageBeside{page, swatch}; });

    LayerFixture() { set_root(AnyView(desk)); }
    int renders() { return cx.read_entity(page, [](LayeredPage const& p, App&) { return p.renders; }); }
    std::size_t hitboxes()
    {
        return with_window([](Window& w, App&) { return w.input()->rendered_frame().hitboxes.size(); });
    }
};

TEST(WindowLayers, ALayerDrawsAgainAloneWhenWhatItReadIsNotified)
{
    LayerFixture f;
    f.draw();
    EXPECT_EQ(f.renders(), 1);
    EXPECT_EQ(f.builds, 1);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 7, 1}));

    // Everything else is copied; the layer alone builds again, above it as before.
    set_layer_hue(f, f.shade, 2.0f);
    f.draw();
    EXPECT_EQ(f.renders(), 1);
    EXPECT_EQ(f.builds, 2);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 7, 2}));
    EXPECT_EQ(f.hitboxes(), 3u);

    // The swatch draws again and the page is reused with its layer copied: the window still
    // hears from what the copied layer read.
    set_layer_hue(f, f.beside, 8.0f);
    f.draw();
    EXPECT_EQ(f.renders(), 1);
    EXPECT_EQ(f.builds, 2);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 8, 2}));
    set_layer_hue(f, f.shade, 5.0f);
    EXPECT_TRUE(f.with_window([](Window& w, App&) { return w.invalidator().is_dirty(); }));
    f.draw();
    EXPECT_EQ(f.builds, 3);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 8, 5}));

    // The page drawn afresh defers its layer anew.
    f.notify(f.page);
    f.draw();
    EXPECT_EQ(f.renders(), 2);
    EXPECT_EQ(f.builds, 4);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 8, 5}));
}

// A frame that built only the layer copied the rest in place, so the next frame that draws the
// page afresh still copies the swatch beside it, and the other way round: the caret's pulse
// between two keys does not make the page's unchanged views draw again.
TEST(WindowLayers, AFrameThatBuiltOnlyTheLayerLeavesTheRestToBeCopiedByTheNext)
{
    LayerFixture f;
    f.draw();
    set_layer_hue(f, f.shade, 2.0f);
    f.draw();
    f.swatch_log.clear();
    f.notify(f.page);
    f.draw();
    EXPECT_EQ(f.renders(), 2);
    EXPECT_TRUE(f.swatch_log.empty());
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 7, 2}));
    EXPECT_EQ(f.hitboxes(), 3u);

    // Two layer frames, then the swatch: the page's ranges, taken three frames back, still serve.
    set_layer_hue(f, f.shade, 3.0f);
    f.draw();
    set_layer_hue(f, f.shade, 4.0f);
    f.draw();
    set_layer_hue(f, f.beside, 8.0f);
    f.draw();
    EXPECT_EQ(f.renders(), 2);
    EXPECT_EQ(f.builds, 5);
    EXPECT_EQ(f.swatch_log, (std::vector<std::string>{"8 prepaint", "8 paint"}));
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 8, 4}));
    EXPECT_EQ(f.hitboxes(), 3u);
}

TEST(WindowLayers, ARefreshBuildsTheLayerAndThePageAgain)
{
    LayerFixture f;
    f.draw();
    f.with_window([](Window& w, App&) { w.refresh(); });
    f.draw();
    EXPECT_EQ(f.renders(), 2);
    EXPECT_EQ(f.builds, 2);
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 7, 1}));
}

// A view with a hue of its own, drawn inside a layer or a plain deferred draw of a page.
struct HueSwatch {
    float hue = 1.0f;
    PaintBox render(Window&, Context<HueSwatch>&) { return paint_box(hue, px(4), px(4)); }
};

struct PageDeferringAView {
    Entity<HueSwatch> swatch;
    bool as_layer = true;
    int* layer_builds = nullptr;
    int renders = 0;
    PaintBox render(Window&, Context<PageDeferringAView>&)
    {
        ++renders;
        PaintBox box = paint_box(9.0f);
        box.on_prepaint = [swatch = swatch, as_layer = as_layer, builds = layer_builds](GlobalElementId const*, Window& window, App& app) {
            auto build = [swatch, builds](Window& window, App& app) {
                ++*builds;
                AnyElement layer = into_any_element(AnyView(swatch));
                (void)layer.layout_as_root({AvailableSpace::min_content(), AvailableSpace::min_content()}, window, app);
                return layer;
            };
            if (as_layer) {
                window.defer_layer(build, {px(2), px(2)}, 1);
            } else {
                window.defer_draw(build(window, app), {px(2), px(2)}, 1);
            }
        };
        return box;
    }
};

struct DeskOfAPage {
    Entity<PageDeferringAView> page;
    TestBox render(Window&, Context<DeskOfAPage>&)
    {
        return std::move(test_box()).size_full().child(AnyView(page).cached(std::move(test_box()).w(px(10)).h(px(10)).base));
    }
};

// A view shown in a layer draws the layer again when it is notified, not the page that deferred
// the layer; in a plain deferred draw it is part of the page's output, which draws again.
TEST(WindowLayers, ANotifiedViewInALayerDrawsTheLayerAloneAndInADeferredDrawThePage)
{
    for (bool const as_layer : {true, false}) {
        SCOPED_TRACE(as_layer ? "layer" : "deferred draw");
        WindowFixture f;
        int builds = 0;
        Entity<HueSwatch> swatch = f.cx.new_entity<HueSwatch>([](Context<HueSwatch>&) { return HueSwatch{}; });
        Entity<PageDeferringAView> page = f.cx.new_entity<PageDeferringAView>(
            [&](Context<PageDeferringAView>&) { return PageDeferringAView{swatch, as_layer, &builds}; });
        auto renders = [&] { return f.cx.read_entity(page, [](PageDeferringAView const& p, App&) { return p.renders; }); };
        f.set_root(AnyView(f.cx.new_entity<DeskOfAPage>([&](Context<DeskOfAPage>&) { return DeskOfAPage{page}; })));
        f.draw();
        EXPECT_EQ(renders(), 1);
        EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 1}));

        f.cx.update([&](App& app) {
            app.update_entity(swatch, [](HueSwatch& s, Context<HueSwatch>& cx) {
                s.hue = 4.0f;
                cx.notify();
            });
        });
        f.draw();
        EXPECT_EQ(renders(), as_layer ? 1 : 2);
        EXPECT_EQ(builds, 2);
        EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 4}));

        // The page notified draws again and defers its view anew.
        f.notify(page);
        f.draw();
        EXPECT_EQ(renders(), as_layer ? 2 : 3);
        EXPECT_EQ(builds, 3);
        EXPECT_EQ(f.quad_hues(), (std::vector<float>{9, 4}));
    }
}

// A text field's stand-in: it takes the window's text input while it is focused.
class IgnoredInput final : public InputHandler {
public:
    std::optional<Utf16Selection> selected_text_range(bool, Window&, App&) override { return Utf16Selection{}; }
    std::optional<Utf16Range> marked_text_range(Window&, App&) override { return std::nullopt; }
    std::optional<std::string> text_for_range(Utf16Range, std::optional<Utf16Range>&, Window&, App&) override
    {
        return std::nullopt;
    }
    void replace_text_in_range(std::optional<Utf16Range>, std::string_view, Window&, App&) override {}
    void replace_and_mark_text_in_range(std::optional<Utf16Range>, std::string_view, std::optional<Utf16Range>, Window&,
                                        App&) override
    {
    }
    void unmark_text(Window&, App&) override {}
    std::optional<Bounds<Pixels>> bounds_for_range(Utf16Range, Window&, App&) override { return std::nullopt; }
    std::optional<std::size_t> character_index_for_point(Point<Pixels>, Window&, App&) override { return std::nullopt; }
};

struct TextSpot {
    struct LayoutState {};
    struct PaintState {};
    FocusHandle focus;

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app)
    {
        Style style;
        style.refine(std::move(test_box()).w(px(10)).h(px(10)).base);
        return {window.request_layout(style, {}, app), {}};
    }
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, Window&, App&) { return {}; }
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState&, PaintState&, Window& window, App& app)
    {
        window.input()->handle_input(focus, std::make_unique<IgnoredInput>(), app);
    }
};

struct TextField {
    FocusHandle focus;
    TextSpot render(Window&, Context<TextField>&) { return TextSpot{focus}; }
};

struct FieldBeside {
    Entity<TextField> field;
    Entity<ShadeSwatch> swatch;
    TestBox render(Window&, Context<FieldBeside>&)
    {
        StyleRefinement const ten = std::move(test_box()).w(px(10)).h(px(10)).base;
        return std::move(test_box()).flex().size_full().child(AnyView(field).cached(ten)).child(AnyView(swatch).cached(ten));
    }
};

// A focused field whose output is copied still takes the typed text: the window keeps the text
// input it registered when it last drew.
TEST(WindowLayers, AReusedFocusedFieldKeepsTheWindowsTextInput)
{
    WindowFixture f;
    Entity<LayerShade> shade = f.cx.new_entity<LayerShade>([](Context<LayerShade>&) { return LayerShade{1.0f}; });
    Entity<ShadeSwatch> swatch = f.cx.new_entity<ShadeSwatch>([&](Context<ShadeSwatch>&) { return ShadeSwatch{shade}; });
    Entity<TextField> field = f.cx.new_entity<TextField>([](Context<TextField>& cx) { return TextField{cx.focus_handle()}; });
    Entity<FieldBeside> beside = f.cx.new_entity<FieldBeside>([&](Context<FieldBeside>&) { return FieldBeside{field, swatch}; });
    f.set_root(AnyView(beside));
    f.draw();
    f.with_window([&](Window& w, App& app) { w.input()->focus(app.read_entity(field).focus, app); });
    f.draw();
    ASSERT_NE(f.platform->input_handler, nullptr);

    set_layer_hue(f, shade, 2.0f);
    f.draw();
    EXPECT_EQ(f.quad_hues(), (std::vector<float>{2}));
    EXPECT_NE(f.platform->input_handler, nullptr);

    // Once the field is no longer focused, a copied frame does not bring its input back.
    f.with_window([](Window& w, App&) { w.clear_focus(); });
    f.draw();
    set_layer_hue(f, shade, 3.0f);
    f.draw();
    EXPECT_EQ(f.platform->input_handler, nullptr);
}

}  // namespace
}  // namespace vorn
