#pragma once

// A text system that sees only the carried faces, one CJK face and the colour emoji, the same on
// every machine: the carried faces come in memory as in the application, the rest through a
// fontconfig configuration of the tests' own.

#include <memory>

#include <gtest/gtest.h>

#include "vorn/text/text_system.h"
#include "vorn_linux/text/carried_fonts.h"
#include "vorn_linux/text/linux_text_system.h"

namespace vorn_linux::testing {

// Relative to vorn_linux/, where its tests run; tests of other folders give the path from theirs.
inline constexpr char const* test_fonts_conf = "text/tests/fonts/fonts.conf";

inline std::shared_ptr<LinuxTextSystem> make_test_platform(char const* fonts_conf = test_fonts_conf)
{
    auto fonts = FontconfigFonts::from_file(fonts_conf);
    if (!fonts) {
        ADD_FAILURE() << fonts.error().chain_text();
        return nullptr;
    }
    auto platform = std::make_shared<LinuxTextSystem>(std::move(*fonts));
    auto added = platform->add_fonts(carried_font_data());
    EXPECT_TRUE(added) << (added ? "" : added.error().chain_text());
    return platform;
}

inline vorn::Font font(std::string_view family, vorn::FontWeight weight = vorn::font_weight_normal,
                       vorn::FontStyle style = vorn::FontStyle::Normal)
{
    return vorn::Font{util::SharedString(family), {}, std::nullopt, weight, style};
}

}  // namespace vorn_linux::testing
