// Modifiers from X states.

#include <gtest/gtest.h>

#include "vorn_linux/keyboard/x11_modifiers.h"

namespace vorn_linux {
namespace {

// These repeat the core protocol's bit values as literals, so a `before` of shift | control is 5
// and caps lock on is 2.
constexpr std::uint16_t shift = 1, lock = 2, control = 4;

TEST(X11ModifiersTest, ModifierKeysChangeOnlyTheirModifier)
{
    struct Case {
        char const* what;
        std::uint32_t keysym;
        bool press;
        std::uint16_t before;
        vorn::ModifiersChangedEvent expected;
        vorn::Modifiers still_held{};
    };
    // In the row releasing control, `before` is 5, which reads as control and shift. The release
    // clears control because `still_held` lacks it, and shift stays since its case is not entered.
    Case const cases[] = {
        {"shift pressed", 0xffe1, true, 0, {{.shift = true}, false}},
        {"right shift released", 0xffe2, false, shift, {{}, false}},
        {"right shift released while left shift is down", 0xffe2, false, shift, {{.shift = true}, false},
         {.shift = true}},
        {"control released while another key holds shift", 0xffe3, false, shift | control, {{.shift = true}, false},
         {.shift = true}},
        {"control pressed with shift held", 0xffe3, true, shift, {{.control = true, .shift = true}, false}},
        {"alt pressed", 0xffe9, true, 0, {{.alt = true}, false}},
        {"super pressed", 0xffeb, true, control, {{.control = true, .platform = true}, false}},
        {"caps lock pressed turns it on", 0xffe5, true, 0, {{}, true}},
        {"caps lock pressed again turns it off", 0xffe5, true, lock, {{}, false}},
        {"caps lock released stays as it is", 0xffe5, false, lock, {{}, true}},
        {"AltGr changes none of the five", 0xfe03, true, shift, {{.shift = true}, false}},
    };
    for (auto const& c : cases) {
        auto const change = modifier_key_change(c.keysym, c.press, c.before, c.still_held);
        // All rows share one test body, so the streamed `what` is the only thing that tells which
        // row failed.
        EXPECT_EQ(change.modifiers, c.expected.modifiers) << c.what;
        EXPECT_EQ(change.capslock, c.expected.capslock) << c.what;
    }
    // The ends of the main range are 0xffe1 and 0xffee; two values lie within the second range and
    // the last two are matched singly.
    for (std::uint32_t keysym : {0xffe1u, 0xffeeu, 0xfe03u, 0xfe08u, 0xff7eu, 0xff7fu}) {
        EXPECT_TRUE(is_modifier_keysym(keysym)) << std::hex << keysym;
    }
    // 0xffe0 sits just below the main range, so moving its start down by one fails here.
    for (std::uint32_t keysym : {0x61u, 0xff0du, 0xfe51u, 0xffbeu, 0xffe0u}) {
        EXPECT_FALSE(is_modifier_keysym(keysym)) << std::hex << keysym;
    }
}

}  // namespace
}  // namespace vorn_linux
