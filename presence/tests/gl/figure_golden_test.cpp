// The figure as its painters make it, in the light and dark palettes at scale 1 and 2: every look
// at rest, a morph halfway from the arrow to the spinner, a flight at full speed with its droplets,
// and the pop's smoke 0.2 and 0.5 s in. Once as the painters' own buffers, once the same buffers
// shown as images through the renderer in a window over the page's colour.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "presence/puff.h"
#include "presence/rig.h"
#include "presence/tests/figures.h"
#include "vorn/elements/canvas.h"
#include "vorn/elements/div.h"
#include "vorn/scene/image.h"
#include "vorn_linux/gpu/tests/gl/sheet_fixture.h"

namespace presence::golden {
namespace {

constexpr double cell_width = 110;
constexpr double cell_height = 100;
constexpr int columns = 4;
constexpr int rows = 3;
// The hotspot's place in its cell.
constexpr Point hotspot{48, 34};

// One painted buffer and the device pixels it covers.
struct Layer {
    Box box;
    Pixels pixels;
};

Box clipped(Box box, Box cell)
{
    std::uint32_t const left = std::max(box.left, cell.left);
    std::uint32_t const top = std::max(box.top, cell.top);
    std::uint32_t const right = std::min(box.left + box.width, cell.left + cell.width);
    std::uint32_t const bottom = std::min(box.top + box.height, cell.top + cell.height);
    return {left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0};
}

std::vector<Layer> layers(bool light, float scale)
{
    std::vector<Layer> out;
    double const s = scale;
    auto const cell = [&](int index) {
        return Box{std::uint32_t(index % columns * cell_width * s), std::uint32_t(index / columns * cell_height * s),
                   std::uint32_t(cell_width * s), std::uint32_t(cell_height * s)};
    };
    auto const origin = [&](int index) {
        return Point{index % columns * cell_width + hotspot.x, index / columns * cell_height + hotspot.y};
    };
    std::vector<testing::Figure> const figures = testing::figures();
    int index = 0;
    for (testing::Figure const& figure : figures) {
        rig::Frame frame = figure.frame(light);
        // Wherever its flight had taken it.
        frame.anchor = origin(index);
        Box const box = clipped(*frame.covered(scale, 10000, 10000), cell(index));
        out.push_back({box, frame.paint(box, scale)});
        ++index;
    }
    for (auto elapsed : {std::chrono::milliseconds(200), std::chrono::milliseconds(500)}) {
        // The sparks fly farthest: the burst sits in the middle of its cell.
        Point const at{index % columns * cell_width + cell_width / 2, index / columns * cell_height + cell_height / 2};
        puff::cloud::Cloud const cloud = puff::Puff(0x0f1f2f3f, 36).cloud(float(at.x), float(at.y), elapsed);
        Box const box = clipped(*cloud.covered(scale, 10000, 10000), cell(index));
        out.push_back({box, cloud.paint(light, box, scale)});
        ++index;
    }
    return out;
}

vorn::Size<vorn::DevicePixels> sheet_size(float scale)
{
    return {vorn::DevicePixels(int(columns * cell_width * scale)), vorn::DevicePixels(int(rows * cell_height * scale))};
}

// The layers laid side by side as one straight-alpha picture, in the PNG's channel order.
vorn_linux::testing::Rendered composed(std::vector<Layer> const& all, float scale)
{
    vorn_linux::testing::Rendered image{sheet_size(scale), {}};
    auto const width = std::size_t(image.size.width.value);
    image.rgba.assign(width * std::size_t(image.size.height.value) * 4, 0);
    for (Layer const& layer : all) {
        for (std::uint32_t y = 0; y < layer.box.height; ++y) {
            for (std::uint32_t x = 0; x < layer.box.width; ++x) {
                std::uint8_t const* from = layer.pixels.data() + (std::size_t(y) * layer.box.width + x) * 4;
                std::uint8_t* to = image.rgba.data() + ((layer.box.top + y) * width + layer.box.left + x) * 4;
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
    }
    return image;
}

// Shows buffers as images: each wrapped as it is in a one-frame image at its box.
struct Shown {
    std::vector<std::pair<vorn::Bounds<vorn::Pixels>, std::shared_ptr<vorn::RenderImage const>>> images;
    vorn::Hsla page;

    vorn::AnyElement render(vorn::Window&, vorn::Context<Shown>&)
    {
        auto const paint = [this](vorn::Bounds<vorn::Pixels>, int, vorn::Window& window, vorn::App&) {
            for (auto const& [bounds, image] : images) {
                auto painted = window.paint_image(bounds, bounds, {}, image, 0, false);
                EXPECT_TRUE(painted) << (painted ? "" : painted.error().chain_text());
            }
        };
        return vorn::into_any_element(vorn::div().size_full().bg(page).child(
            vorn::canvas([](vorn::Bounds<vorn::Pixels>, vorn::Window&, vorn::App&) { return 0; }, paint).size_full()));
    }
};

class FigureGolden : public vorn_linux::testing::GlTest {
protected:
    FigureGolden() { golden_dir_ = "tests/gl/golden"; }

    vorn_linux::testing::Rendered through_window(std::vector<Layer> const& all, bool light, float scale)
    {
        vorn_linux::testing::Sheet window(*renderer_, {vorn::px(float(columns * cell_width)), vorn::px(float(rows * cell_height))},
                                          "../vorn_linux/text/tests/fonts/fonts.conf", nullptr, scale);
        Shown shown{{}, vorn::rgb(light ? 0xffffff : 0x0f0f0f)};
        for (Layer const& layer : all) {
            std::vector<vorn::ImageFrame> frames;
            frames.push_back({layer.box.width, layer.box.height, layer.pixels});
            vorn::Bounds<vorn::Pixels> const bounds{{vorn::px(float(layer.box.left / scale)), vorn::px(float(layer.box.top / scale))},
                                                    {vorn::px(float(layer.box.width / scale)), vorn::px(float(layer.box.height / scale))}};
            shown.images.emplace_back(bounds, std::make_shared<vorn::RenderImage const>(std::move(frames)));
        }
        auto view = window.cx.new_entity<Shown>([&](vorn::Context<Shown>&) { return std::move(shown); });
        window.show(vorn::AnyView(view));
        window.present();
        return window.render(*this);
    }
};

TEST_F(FigureGolden, TheFigureAndItsSmokeAsPaintedAndAsShown)
{
    for (bool light : {true, false}) {
        for (float scale : {1.0f, 2.0f}) {
            std::string const name = fmt::format("figure_{}_{}x", light ? "light" : "dark", int(scale));
            std::vector<Layer> const all = layers(light, scale);
            expect_golden(name + "_painted", composed(all, scale), 1);
            expect_golden(name + "_shown", through_window(all, light, scale), 3);
        }
    }
}

}  // namespace
}  // namespace presence::golden
