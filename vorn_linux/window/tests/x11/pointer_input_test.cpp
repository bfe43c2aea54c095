// Synthetic pointer input through XTEST reaches a window's input callback as the framework's
// events: buttons with click counts, motion with the held button, the wheel, modifiers, leaving.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "vorn_linux/window/tests/x11/window_fixture.h"

namespace vorn_linux::testing {
namespace {

using namespace std::chrono_literals;

// Injects fake pointer and key input on the test's own connection and checks what the window hands
// to its input callback. The callback, set once the window is open, appends what it receives to
// one list in arrival order, and the tests read that list back filtered by event type. The list
// grows only while the platform's loop turns, so input is sent first, then a wait pumps the loop,
// then the expectations run. Nothing clears the list within a test, so counts run from the test's
// start.
class PointerInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        X11WindowParams params;
        // The window's origin is at (40, 30) on the root, so the tests write root positions as 40
        // + x, 30 + y.
        params.bounds = {{vorn::px(40), vorn::px(30)}, {vorn::px(200), vorn::px(160)}};
        window_ = open(params);
        ASSERT_TRUE(window_);
        window_->on_input([this](vorn::PlatformInput input) {
            events_.push_back(std::move(input));
            return vorn::DispatchEventResult{};
        });
        // Being active before the first click is what lets a later test expect first_mouse to be
        // false.
        ASSERT_TRUE(pump_until([&] { return window_->visibility() != vorn::WindowVisibility::Hidden && window_->is_active(); }));
    }
    // Members are destroyed in reverse order, so events_ would go before window_. Dropping the
    // window here releases this reference while the list its callback writes to still exists.
    void TearDown() override { window_.reset(); }

    // For motion, x and y are absolute root coordinates. Buttons and keys ignore them and act
    // where the pointer already is, so a test moves the pointer first.
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        xcb_test_fake_input(test_connection(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root() : XCB_NONE, x,
                            y, 0);
        // xcb buffers requests. Without the flush the server might not see the input while the
        // test pumps the platform's other connection.
        xcb_flush(test_connection());
    }
    // The keycode of a key symbol in the server's keymap.
    std::uint8_t keycode(std::uint32_t keysym)
    {
        xcb_setup_t const* setup = xcb_get_setup(test_connection());
        auto* map = xcb_get_keyboard_mapping_reply(
            test_connection(),
            xcb_get_keyboard_mapping(test_connection(), setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        std::uint8_t found = 0;
        if (map) {
            auto const* syms = xcb_get_keyboard_mapping_keysyms(map);
            int const per = map->keysyms_per_keycode;
            for (int code = setup->min_keycode; code <= setup->max_keycode && !found; ++code) {
                // The reply holds a row of `per` symbols for each keycode, and the first symbol of
                // each row is compared. With a minimum of 8 and 7 symbols per row, keycode 10
                // starts at index 14. The result stays 0, which is no valid keycode, if nothing
                // matches or the request fails.
                if (syms[(code - setup->min_keycode) * per] == keysym) {
                    found = std::uint8_t(code);
                }
            }
            std::free(map);
        }
        return found;
    }

    template <typename E>
    std::vector<E> all()
    {
        std::vector<E> found;
        for (auto const& e : events_) {
            if (auto const* event = std::get_if<E>(&e)) {
                found.push_back(*event);
            }
        }
        return found;
    }
    // The count includes events from earlier steps of the same test: after three releases, waiting
    // for the next one takes a count of 4.
    template <typename E>
    bool wait_for(std::size_t count)
    {
        return pump_until([&] { return all<E>().size() >= count; });
    }

    std::shared_ptr<X11Window> window_;
    std::vector<vorn::PlatformInput> events_;
};

TEST_F(PointerInputTest, ButtonsArriveWithTheirPlaceAndClickCount)
{
    fake(XCB_MOTION_NOTIFY, 0, 40 + 50, 30 + 60);
    ASSERT_TRUE(wait_for<vorn::MouseMoveEvent>(1));
    EXPECT_EQ(all<vorn::MouseMoveEvent>().back().position, (vorn::Point<vorn::Pixels>{vorn::px(50), vorn::px(60)}));
    EXPECT_FALSE(all<vorn::MouseMoveEvent>().back().pressed_button);

    for (int i = 0; i < 2; ++i) {
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
    }
    // Another button starts its own count, so this press is expected as a single click although it
    // follows a double click.
    fake(XCB_BUTTON_PRESS, 3);
    fake(XCB_BUTTON_RELEASE, 3);
    ASSERT_TRUE(wait_for<vorn::MouseUpEvent>(3));
    auto const downs = all<vorn::MouseDownEvent>();
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].button, vorn::MouseButton::left());
    EXPECT_EQ(downs[0].click_count, 1u);
    EXPECT_EQ(downs[1].click_count, 2u) << "a double click";
    EXPECT_EQ(downs[2].button, vorn::MouseButton::right());
    EXPECT_EQ(downs[2].click_count, 1u);
    EXPECT_EQ(downs[0].position, (vorn::Point<vorn::Pixels>{vorn::px(50), vorn::px(60)}));
    EXPECT_FALSE(downs[0].first_mouse) << "the window was already active";
    auto const ups = all<vorn::MouseUpEvent>();
    EXPECT_EQ(ups[1].click_count, 2u);

    // Dragging reports the held button.
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_MOTION_NOTIFY, 0, 40 + 80, 30 + 70);
    // Earlier moves are already in the list, so waiting for a count of 1 would return at once.
    // Waiting for x to be 80 picks out the drag.
    ASSERT_TRUE(pump_until([&] { return all<vorn::MouseMoveEvent>().back().position.x == vorn::px(80); }));
    EXPECT_EQ(all<vorn::MouseMoveEvent>().back().pressed_button, vorn::MouseButton::left());
    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(wait_for<vorn::MouseUpEvent>(4));
}

TEST_F(PointerInputTest, AHeldDragRepeatsItsLastMoveUntilTheButtonIsReleased)
{
    fake(XCB_MOTION_NOTIFY, 0, 40 + 20, 30 + 20);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_MOTION_NOTIFY, 0, 40 + 90, 30 + 40);
    auto const dragged_moves = [&] {
        std::size_t n = 0;
        for (auto const& move : all<vorn::MouseMoveEvent>()) {
            n += move.pressed_button == vorn::MouseButton::left() &&
                 move.position == vorn::Point<vorn::Pixels>{vorn::px(90), vorn::px(40)};
        }
        return n;
    };
    // The pointer stands still: the same move keeps coming, about every 16 ms.
    ASSERT_TRUE(pump_until([&] { return dragged_moves() >= 4; }));

    fake(XCB_BUTTON_RELEASE, 1);
    ASSERT_TRUE(wait_for<vorn::MouseUpEvent>(1));
    // Lets moves already under way arrive before the baseline is taken. The 100 ms after it would
    // hold about six repeats at 16 ms.
    pump_for(20ms);
    std::size_t const at_release = all<vorn::MouseMoveEvent>().size();
    pump_for(100ms);
    EXPECT_EQ(all<vorn::MouseMoveEvent>().size(), at_release) << "the release ends the repetition";

    // A move without a held button is not repeated.
    fake(XCB_MOTION_NOTIFY, 0, 40 + 30, 30 + 30);
    ASSERT_TRUE(pump_until([&] { return all<vorn::MouseMoveEvent>().back().position.x == vorn::px(30); }));
    std::size_t const plain = all<vorn::MouseMoveEvent>().size();
    pump_for(100ms);
    EXPECT_EQ(all<vorn::MouseMoveEvent>().size(), plain);
}

TEST_F(PointerInputTest, TheWheelScrollsByLinesTowardsTheTopForUp)
{
    fake(XCB_MOTION_NOTIFY, 0, 40 + 20, 30 + 20);
    ASSERT_TRUE(wait_for<vorn::MouseMoveEvent>(1));
    // X reports wheel clicks as buttons: 4 is up, expected as +1 line, and 5 is down, expected as
    // -1.
    fake(XCB_BUTTON_PRESS, 4);
    fake(XCB_BUTTON_RELEASE, 4);
    fake(XCB_BUTTON_PRESS, 5);
    fake(XCB_BUTTON_RELEASE, 5);
    ASSERT_TRUE(wait_for<vorn::ScrollWheelEvent>(2));
    // The wait above ends at two events, so this extra time lets a surplus one show up before the
    // exact count.
    pump_for(50ms);
    auto const scrolls = all<vorn::ScrollWheelEvent>();
    ASSERT_EQ(scrolls.size(), 2u) << "one event per click, not the emulated button too";
    EXPECT_EQ(scrolls[0].delta, vorn::ScrollDelta::in_lines({0.0f, 1.0f}));
    EXPECT_EQ(scrolls[1].delta, vorn::ScrollDelta::in_lines({0.0f, -1.0f}));
    EXPECT_EQ(scrolls[0].position, (vorn::Point<vorn::Pixels>{vorn::px(20), vorn::px(20)}));
    EXPECT_TRUE(all<vorn::MouseDownEvent>().empty()) << "the wheel is not a button";
}

TEST_F(PointerInputTest, ModifiersHeldDuringAClickAndLeavingTheWindow)
{
    std::uint8_t const control = keycode(0xffe3);  // Control_L
    std::uint8_t const shift = keycode(0xffe1);    // Shift_L
    ASSERT_NE(control, 0);
    ASSERT_NE(shift, 0);
    fake(XCB_MOTION_NOTIFY, 0, 40 + 10, 30 + 10);
    fake(XCB_KEY_PRESS, control);
    fake(XCB_KEY_PRESS, shift);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    fake(XCB_KEY_RELEASE, shift);
    fake(XCB_KEY_RELEASE, control);
    ASSERT_TRUE(wait_for<vorn::MouseUpEvent>(1));
    auto const down = all<vorn::MouseDownEvent>().front();
    EXPECT_TRUE(down.modifiers.control);
    EXPECT_TRUE(down.modifiers.shift);
    EXPECT_FALSE(down.modifiers.alt);
    // Control-click stays a left click with control on this desktop.
    EXPECT_EQ(down.button, vorn::MouseButton::left());

    // The window spans 40 to 240 across and 30 to 190 down, so (400, 400) is outside it but still
    // on the 640x480 screen. Control was released earlier, hence no modifier on the exit.
    fake(XCB_MOTION_NOTIFY, 0, 400, 400);
    ASSERT_TRUE(wait_for<vorn::MouseExitEvent>(1));
    EXPECT_FALSE(all<vorn::MouseExitEvent>().front().modifiers.control);
}

}  // namespace
}  // namespace vorn_linux::testing
