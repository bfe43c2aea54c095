// XTEST input and a driven application for the examples' end-to-end tests.

#include "examples/tests/x11/xtest_driver.h"

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "vorn/application/application.h"
#include "vorn_linux/linux_platform.h"
#include "vorn_linux/tests/x11/private_x_server.h"

namespace examples::testing {

// The connection is borrowed, so copies of this object share it and it has to outlive them. It
// must be open already, as its set-up data is read here to find the root window of the first
// screen.
XTestInput::XTestInput(xcb_connection_t* connection)
    : connection_(connection), root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
{
}

void XTestInput::move_to(vorn::Point<vorn::Pixels> at)
{
    // The casts drop fractions: 312.7 becomes 312.
    fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(at.x.value), static_cast<std::int16_t>(at.y.value));
}

void XTestInput::press(std::uint8_t button) { fake(XCB_BUTTON_PRESS, button); }

void XTestInput::release(std::uint8_t button) { fake(XCB_BUTTON_RELEASE, button); }

void XTestInput::click(std::uint8_t button)
{
    press(button);
    release(button);
}

void XTestInput::key(std::uint8_t keycode, bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode); }

void XTestInput::tap(std::uint8_t keycode)
{
    key(keycode, true);
    key(keycode, false);
}

std::uint8_t XTestInput::keycode_of(std::uint32_t keysym)
{
    // The server states its keycode range, and both ends are included. A range of 8 to 255
    // therefore asks for 248 keycodes.
    xcb_setup_t const* setup = xcb_get_setup(connection_);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    // 0 can stand for "none" because X keycodes start at 8.
    std::uint8_t found = 0;
    if (map != nullptr) {
        xcb_keysym_t const* syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(map) && found == 0; ++i) {
            if (syms[i] == keysym) {
                // The table is flat, with `keysyms_per_keycode` entries for each key, so the
                // division gives the key's row. With a lowest keycode of 8 and 7 entries a key, a
                // match at index 212 is row 30, keycode 38. The remainder, which would tell the
                // shift level, is dropped.
                found = std::uint8_t(setup->min_keycode + i / map->keysyms_per_keycode);
            }
        }
        // XCB hands replies over to the caller to free. `syms` points into this one, so it is
        // freed only after the search.
        std::free(map);
    }
    return found;
}

ScreenPixels XTestInput::read_screen(vorn::Bounds<vorn::Pixels> area)
{
    auto const x = static_cast<std::int16_t>(area.origin.x.value);
    auto const y = static_cast<std::int16_t>(area.origin.y.value);
    auto const width = static_cast<std::uint16_t>(area.size.width.value);
    auto const height = static_cast<std::uint16_t>(area.size.height.value);
    auto* image = xcb_get_image_reply(
        connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x, y, width, height, ~0u), nullptr);
    // Stays 0 by 0 with no pixels if the server sends no image or fewer bytes than the area needs,
    // so callers should check the size before using `at`.
    ScreenPixels pixels;
    // 32 bits a pixel, blue, green, red and padding, on the little-endian servers the tests start.
    if (image && xcb_get_image_data_length(image) >= int(width) * int(height) * 4) {
        std::uint8_t const* data = xcb_get_image_data(image);
        pixels.width = width;
        pixels.height = height;
        pixels.rgb.resize(std::size_t(width) * height);
        for (std::size_t i = 0; i < pixels.rgb.size(); ++i) {
            // The bytes 30 20 10 00 (hex) become 0x102030.
            pixels.rgb[i] = std::uint32_t(data[i * 4 + 2]) << 16 | std::uint32_t(data[i * 4 + 1]) << 8 | data[i * 4];
        }
    }
    std::free(image);
    return pixels;
}

void XTestInput::fake(std::uint8_t type, std::uint8_t detail, std::int16_t x, std::int16_t y)
{
    // Motion is absolute, relative to the root; the other events happen where the pointer is.
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : XCB_NONE, x, y, 0);
    // XCB buffers requests, so without the flush an event could sit in the client while the test
    // waits for its effect.
    xcb_flush(connection_);
}

vorn::Point<vorn::Pixels> middle(vorn::Bounds<vorn::Pixels> const& b)
{
    return {b.origin.x + b.size.width / 2.0f, b.origin.y + b.size.height / 2.0f};
}

bool run_driven(vorn_linux::testing::PrivateXServer& server, std::function<std::optional<Drive>(vorn::App&, XTestInput)> start,
                std::chrono::seconds limit)
{
    // The platform is constructed without being told of `server`, so the display has to be in the
    // environment beforehand.
    setenv("DISPLAY", server.display().c_str(), 1);
    auto platform = std::make_shared<vorn_linux::LinuxPlatform>();
    if (!platform->connection()) {
        return false;
    }
    auto dispatcher = platform->dispatcher();
    // The timer holds no handle on the platform, which would keep it alive past the run.
    dispatcher->dispatch_after(limit, vorn::Runnable::from_fn([&platform] { platform->quit(); }, dispatcher->now()));
    // Says that a drive was started, not that it finished: it stays true when the time limit ends
    // the run.
    bool driven = false;
    vorn::Application::with_platform(platform).run([&](vorn::App& app) {
        // The input goes through the server object's own connection, separate from the platform's,
        // so it reaches the application as events from the X server.
        std::optional<Drive> drive = start(app, XTestInput(server.connection()));
        if (!drive) {
            platform->quit();
            return;
        }
        driven = true;
        app.spawn([&platform, drive = std::move(*drive)](vorn::AsyncApp cx) -> vorn::Task<void> {
               co_await drive(std::move(cx));
               platform->quit();
           })
            .detach();
    });
    return driven;
}

vorn::Task<bool> wait_until(vorn::AsyncApp& cx, std::function<bool()> ready, std::chrono::milliseconds limit,
                            std::chrono::milliseconds every)
{
    // The steady clock keeps the limit unaffected by changes to the system time. The deadline is
    // tested before each look, and the timer gives the application its turn to make `ready` true.
    for (auto const until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (ready()) {
            co_return true;
        }
        co_await cx.background_executor().timer(every);
    }
    // One last look after the deadline counts a condition that came true during the final pause,
    // and means `ready` is asked at least once even with a limit of zero.
    co_return ready();
}

}  // namespace examples::testing
