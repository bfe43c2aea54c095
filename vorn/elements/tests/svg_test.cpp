// The SVG element's tint, rasterising and files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "util/log.h"

#include "vorn/elements/svg.h"
#include "vorn/elements/tests/element_frame.h"

namespace vorn::testing {
namespace {

// Each call makes a new buffer with the same content. Two draws still count as one build below, so
// it is not the buffer's address that decides whether an icon is rasterised again.
std::shared_ptr<std::vector<std::uint8_t> const> icon_bytes()
{
    std::string_view const source = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
                                    R"(<path d="M2 2h12v12H2z"/></svg>)";
    return std::make_shared<std::vector<std::uint8_t> const>(source.begin(), source.end());
}

Hsla const teal{0.5f, 0.6f, 0.4f, 1.0f};

class SvgTest : public ::testing::Test, public ElementFrame {
protected:
    std::vector<MonochromeSprite> const& sprites() { return window.scene().monochrome_sprites(); }
    Svg icon(float size) { return std::move(svg().data(SharedString("icon"), icon_bytes())).w(px(size)).h(px(size)); }
};

TEST_F(SvgTest, AnIconIsTintedWithItsOwnTextColourOnly)
{
    draw(std::move(icon(16)).text_color(teal));
    ASSERT_EQ(sprites().size(), 1u);
    // The sprite has a single channel, so the colour comes from the tint alone and not from the
    // fill in the SVG.
    EXPECT_EQ(sprites()[0].color, teal);
    EXPECT_EQ(sprites()[0].transformation, TransformationMatrix::unit());

    // The window's text colour is not the icon's: without its own it is not drawn.
    draw(icon(16));
    EXPECT_TRUE(sprites().empty());
}

TEST_F(SvgTest, EachSizeIsRasterisedOnce)
{
    draw(std::move(icon(16)).text_color(teal));
    draw(std::move(icon(16)).text_color(teal));
    // Repeating the 16 pixel icon reuses its tile, while 24 pixels needs a second one. The first
    // tile stays in the atlas beside it.
    EXPECT_EQ(atlas->builds, 1);
    draw(std::move(icon(24)).text_color(teal));
    EXPECT_EQ(atlas->builds, 2);
    EXPECT_EQ(atlas->tiles.size(), 2u);
}

TEST_F(SvgTest, BytesWinOverAnAssetPath)
{
    // The application's asset source holds no such path: drawn from the path, nothing shows.
    draw(std::move(svg().path(SharedString("icons/missing.svg"))).w(px(16)).h(px(16)).text_color(teal));
    EXPECT_TRUE(sprites().empty());
    draw(std::move(svg().path(SharedString("icons/missing.svg")).data(SharedString("icon"), icon_bytes()))
             .w(px(16))
             .h(px(16))
             .text_color(teal));
    EXPECT_EQ(sprites().size(), 1u);
}

TEST_F(SvgTest, TheTransformationTurnsTheShapeAboutTheElementCentre)
{
    Transformation const quarter = Transformation::rotated(std::numbers::pi_v<float> / 2);
    draw(std::move(icon(16)).text_color(teal).with_transformation(quarter));
    ASSERT_EQ(sprites().size(), 1u);
    // The matrix is built from the element's bounds, here 16 by 16 at the origin with scale 1, so
    // the quarter turn is about 8, 8 and not about the window's corner.
    EXPECT_EQ(sprites()[0].transformation, quarter.into_matrix({{px(0), px(0)}, {px(16), px(16)}}, 1.0f));
}

TEST_F(SvgTest, AFileIsReadOnceInTheBackgroundAndAMissingOneStaysMissing)
{
    // The process id keeps test processes running at the same time out of each other's files.
    auto const dir = std::filesystem::temp_directory_path() / ("svg_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](std::filesystem::path const& path) {
        auto bytes = icon_bytes();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the next draw asks for it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes->data()), std::streamsize(bytes->size()));
    };
    auto file_icon = [](std::filesystem::path const& path) {
        return std::move(svg().external_path(SharedString(path.string()))).w(px(16)).h(px(16)).text_color(teal);
    };
    struct View {};
    Entity<View> view = cx.new_entity<View>([](Context<View>&) { return View{}; });
    // Puts an empty view on the stack of entities being rendered, so that the icon is painted as
    // part of a view.
    window.rendered_entity_stack.push_back(view.entity_id());

    write(dir / "pen.svg");
    draw(file_icon(dir / "pen.svg"));
    EXPECT_TRUE(sprites().empty()) << "nothing while the file is read";
    // Finishes the background read, so the next draw finds the icon.
    cx.run_until_parked();
    draw(file_icon(dir / "pen.svg"));
    EXPECT_EQ(sprites().size(), 1u);

    // Lets through only this module's errors, without colour codes, so the captured text can be
    // searched plainly.
    util::log::init(util::log::Filter::parse("vorn::svg_renderer=error"), util::log::Style::never);
    ::testing::internal::CaptureStderr();
    // This draw only starts the read and logs no error yet. The two draws after the read has
    // failed log one each, which makes the 2 expected below.
    draw(file_icon(dir / "gone.svg"));
    cx.run_until_parked();
    draw(file_icon(dir / "gone.svg"));
    write(dir / "gone.svg");  // too late: the failure is kept and the file is not read again
    draw(file_icon(dir / "gone.svg"));
    std::string const logged = ::testing::internal::GetCapturedStderr();
    util::log::init(util::log::Filter::parse(""));
    EXPECT_TRUE(sprites().empty());
    std::size_t lines = 0;
    // Counts how often the file name occurs, so the total equals the number of errors as long as
    // each one names the file once.
    for (std::size_t at = logged.find("gone.svg"); at != std::string::npos; at = logged.find("gone.svg", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 2u) << "one error for each frame that painted it after the read failed:\n" << logged;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorn::testing
