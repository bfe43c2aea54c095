// Key names and text as keysyms.

#include "computer/driver/keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace computer::driver {
namespace {

// Checks how single key names, modifier names and whole texts become keysyms. A name or text that
// cannot be turned into keysyms gives an empty optional.
TEST(DriverKeys, NamesToKeysyms)
{
    struct Case {
        std::string_view name;
        std::optional<std::uint32_t> keysym;
    };
    // The last row gives its length, so the zero byte is part of the name; a plain literal would
    // stop before it and read as "a".
    Case const cases[] = {
        {"Return", XKB_KEY_Return}, {"return", XKB_KEY_Return}, {"F5", XKB_KEY_F5},     {"a", XKB_KEY_a},
        {"A", XKB_KEY_A},           {"é", XKB_KEY_eacute},      {"space", XKB_KEY_space}, {"Escape", XKB_KEY_Escape},
        {"", std::nullopt},         {"NoSuchKey", std::nullopt}, {"ab", std::nullopt},   {std::string_view("a\0", 2), std::nullopt},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(keysym_named(c.name), c.keysym) << c.name;
    }
    EXPECT_EQ(modifier_named("Ctrl"), XKB_KEY_Control_L);
    EXPECT_EQ(modifier_named("super"), XKB_KEY_Super_L);
    EXPECT_FALSE(modifier_named("a"));
}

TEST(DriverKeys, TextToKeysyms)
{
    EXPECT_EQ(keysyms_of("tide\n"), (std::vector<std::uint32_t>{XKB_KEY_t, XKB_KEY_i, XKB_KEY_d, XKB_KEY_e, XKB_KEY_Return}));
    // Empty text succeeds with no keys, unlike the invalid UTF-8 below, which gives no list.
    EXPECT_EQ(keysyms_of(""), std::vector<std::uint32_t>{});
    EXPECT_FALSE(keysyms_of("bad \xff byte"));
}

}  // namespace
}  // namespace computer::driver
