#pragma once

// What the examples' end-to-end tests share: real input sent through XTEST to an X server of the
// test's own, and an application run on that server by a driving task, which the test checks after
// the application has quit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vorn/app/app.h"
#include "vorn/base/runtime.h"
#include "vorn/geometry/geometry.h"

struct xcb_connection_t;

namespace vorn_linux::testing {
class PrivateXServer;
}

namespace examples::testing {

// Keycodes of the server's default keymap.
inline constexpr std::uint8_t tab_keycode = 23;
inline constexpr std::uint8_t return_keycode = 36;
inline constexpr std::uint8_t control_keycode = 37;
inline constexpr std::uint8_t shift_keycode = 50;
inline constexpr std::uint8_t space_keycode = 65;

// Keysyms the tests press through `keycode_of`, named once for every test.
namespace keysym {
inline constexpr std::uint32_t backspace = 0xff08;
inline constexpr std::uint32_t tab = 0xff09;
inline constexpr std::uint32_t enter = 0xff0d;
inline constexpr std::uint32_t escape = 0xff1b;
inline constexpr std::uint32_t home = 0xff50;
inline constexpr std::uint32_t right = 0xff53;
inline constexpr std::uint32_t down = 0xff54;
inline constexpr std::uint32_t end = 0xff57;
inline constexpr std::uint32_t control = 0xffe3;
}  // namespace keysym

// Pixels read back from the screen, as 0xRRGGBB, row by row.
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The pointer and keyboard of the X server, driven as the writer would.
class XTestInput {
public:
    explicit XTestInput(xcb_connection_t* connection);

    // `at` is in root coordinates.
    void move_to(vorn::Point<vorn::Pixels> at);
    void press(std::uint8_t button);
    void release(std::uint8_t button);
    void click(std::uint8_t button);
    void key(std::uint8_t keycode, bool down);
    // The key down and up again.
    void tap(std::uint8_t keycode);
    // The key that types `keysym` on the server's keymap, 0 when none does.
    std::uint8_t keycode_of(std::uint32_t keysym);
    // What the screen shows in `area` (root coordinates); empty when it cannot be read.
    ScreenPixels read_screen(vorn::Bounds<vorn::Pixels> area);

private:
    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0);
    xcb_connection_t* connection_;
    std::uint32_t root_;
};

vorn::Point<vorn::Pixels> middle(vorn::Bounds<vorn::Pixels> const& bounds);

// The task that drives a screen; the platform quits when it ends.
using Drive = std::function<vorn::Task<void>(vorn::AsyncApp)>;

// Runs an application on the Linux platform of `server`: `start` opens the screen and returns its
// drive, or nothing when the screen did not open. However the drive goes, the application quits
// after `limit`. Whether a drive ran.
bool run_driven(vorn_linux::testing::PrivateXServer& server, std::function<std::optional<Drive>(vorn::App&, XTestInput)> start,
                std::chrono::seconds limit = std::chrono::seconds(60));

// Looks every `every` until `ready` holds or `limit` has passed; whether it held.
vorn::Task<bool> wait_until(vorn::AsyncApp& cx, std::function<bool()> ready, std::chrono::milliseconds limit,
                            std::chrono::milliseconds every = std::chrono::milliseconds(40));

}  // namespace examples::testing
