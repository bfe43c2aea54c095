#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

#include "orlith/window_placement/window_placement.h"
#include "vorn/application/test_platform.h"

// Which bounds the main window opens with: the kept place when its display is still connected and
// the rectangle still fits, else the default.
namespace orlith::window_placement {
namespace {

using storage::WindowMode;
using storage::WindowPlacement;

std::string upper(std::string text)
{
    for (char& c : text) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

vorn::Bounds<vorn::Pixels> rect(float x, float y, float w, float h) { return {{vorn::px(x), vorn::px(y)}, {vorn::px(w), vorn::px(h)}}; }

TEST(WindowPlacement, TheUuidIsWrittenAsThirtySixLowerCaseCharacters)
{
    vorn::DisplayUuid const uuid{0x00, 0x1a, 0xff, 0x3c, 0x4d, 0x5e, 0x6f, 0x70, 0x81, 0x92, 0xa3, 0xb4, 0xc5, 0xd6, 0xe7, 0xf8};
    EXPECT_EQ(uuid_text(uuid), "001aff3c-4d5e-6f70-8192-a3b4c5d6e7f8");
}

TEST(WindowPlacement, AKeptPlaceOpensOnlyWhereItStillFits)
{
    auto const main_display = std::make_shared<vorn::TestDisplay>(1, rect(0, 0, 1920, 1080), std::nullopt);
    auto const second = std::make_shared<vorn::TestDisplay>(0xabcd, rect(1920, 0, 2560, 1440), std::nullopt);
    std::vector<std::shared_ptr<vorn::PlatformDisplay>> const displays{main_display, second};
    std::string const second_uuid = uuid_text(*second->uuid());
    std::string const gone_uuid = uuid_text(*vorn::TestDisplay(9, rect(0, 0, 1, 1), std::nullopt).uuid());
    // 1280 by 900 centred in the main display.
    Opening const fallback{vorn::WindowBounds::windowed(rect(320, 90, 1280, 900)), std::nullopt};
    float const nan = std::numeric_limits<float>::quiet_NaN();

    struct Case {
        char const* name;
        std::optional<WindowPlacement> kept;
        Opening opens;
    };
    std::vector<Case> const cases = {
        {"nothing kept", std::nullopt, fallback},
        {"on the second display", WindowPlacement{second_uuid, WindowMode::Windowed, 100, 50, 1000, 800},
         {vorn::WindowBounds::windowed(rect(100, 50, 1000, 800)), 0xabcd}},
        {"maximised there", WindowPlacement{second_uuid, WindowMode::Maximized, 0, 0, 2560, 1440},
         {vorn::WindowBounds::maximized(rect(0, 0, 2560, 1440)), 0xabcd}},
        {"full screen", WindowPlacement{second_uuid, WindowMode::FullScreen, 0, 0, 2560, 1440},
         {vorn::WindowBounds::fullscreen(rect(0, 0, 2560, 1440)), 0xabcd}},
        {"no display kept: the main display", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, 10, 1000, 800},
         {vorn::WindowBounds::windowed(rect(10, 10, 1000, 800)), 1}},
        {"display disconnected", WindowPlacement{gone_uuid, WindowMode::Windowed, 10, 10, 1000, 800}, fallback},
        {"the UUID compared byte for byte", WindowPlacement{upper(second_uuid), WindowMode::Windowed, 10, 10, 1000, 800}, fallback},
        {"959 wide", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, 10, 959, 900}, fallback},
        {"719 high", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, 10, 1000, 719}, fallback},
        {"exactly the minimum", WindowPlacement{std::nullopt, WindowMode::Windowed, 0, 0, 960, 720},
         {vorn::WindowBounds::windowed(rect(0, 0, 960, 720)), 1}},
        {"right edge at x 0", WindowPlacement{std::nullopt, WindowMode::Windowed, -1000, 10, 1000, 800}, fallback},
        {"one pixel still on", WindowPlacement{std::nullopt, WindowMode::Windowed, -999, 10, 1000, 800},
         {vorn::WindowBounds::windowed(rect(-999, 10, 1000, 800)), 1}},
        {"left edge at the display's width", WindowPlacement{std::nullopt, WindowMode::Windowed, 1920, 10, 1000, 800}, fallback},
        {"bottom edge at y 0", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, -800, 1000, 800}, fallback},
        {"top edge at the display's height", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, 1080, 1000, 800}, fallback},
        {"not a number", WindowPlacement{std::nullopt, WindowMode::Windowed, nan, 10, 1000, 800}, fallback},
        // Not a size any window can take, though every overlap check holds.
        {"infinite width", WindowPlacement{std::nullopt, WindowMode::Windowed, 10, 10, std::numeric_limits<float>::infinity(), 800},
         fallback},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose(c.kept, displays, main_display), c.opens);
    }
}

TEST(WindowPlacement, WithoutAnyDisplayTheDefaultIsCentredOnTheFallbackArea)
{
    Opening const opened = choose(WindowPlacement{std::nullopt, WindowMode::Windowed, 0, 0, 1000, 800}, {}, nullptr);
    EXPECT_EQ(opened.display, std::nullopt);
    EXPECT_EQ(opened.bounds.kind, vorn::WindowBounds::Kind::Windowed);
    EXPECT_EQ(opened.bounds.bounds.size, (vorn::Size<vorn::Pixels>{vorn::px(1280), vorn::px(900)}));
}

}  // namespace
}  // namespace orlith::window_placement
