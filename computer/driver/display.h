#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "computer/driver/naming.h"
#include "computer/driver/outcome.h"

struct xcb_connection_t;

// The driver's X display: its client windows, raising and activating one, synthetic input through
// XTEST and pictures of the root.
namespace computer::driver {

// Pixels of a picture, three bytes (red, green, blue) each, row by row.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

class Keyboard;
class SharedPictures;

class Display {
public:
    // The display of DISPLAY; none when it cannot be opened.
    static std::unique_ptr<Display> open();
    ~Display();
    Display(Display const&) = delete;
    Display& operator=(Display const&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    int descriptor() const;
    Geometry screen() const;

    // The client windows, front to back: the window manager's stacking list, else its client
    // list led by the active window, else the root's mapped children.
    std::vector<Window> windows() const;

    // Raises and activates the window and makes it viewable, before anything is sent to it.
    void activate(Window const& window);
    // Asks for the window to go to its icon (ICCCM's WM_CHANGE_STATE); without a window manager
    // to honour it, the window is unmapped.
    void iconify(Window const& window);

    // XTEST: the pointer to a point of the root, a button pressed and released.
    void move_pointer(std::int32_t x, std::int32_t y);
    void button(std::uint8_t button, bool press);
    void click(std::int32_t x, std::int32_t y, std::uint8_t button, int count);

    // A keysym pressed and released at the level the keymap holds it on (Shift or AltGr held as
    // needed); false when no key of the keymap makes it.
    bool tap(std::uint32_t keysym);
    // Keysyms held down in order, then released in reverse; false (and nothing pressed) when one
    // has no key.
    bool chord(std::vector<std::uint32_t> const& keysyms);

    // The root's pixels over a rectangle of it, cut to the screen; an error when the server
    // refuses the picture. Through shared memory where the server offers it, else by GetImage.
    [[nodiscard]] std::expected<Picture, Failure> picture(Geometry area) const;
    bool shares_memory() const { return shared_ != nullptr; }

    // Waits for the server to have handled everything sent.
    void sync() const;

private:
    explicit Display(xcb_connection_t* connection);
    std::uint32_t atom(char const* name) const;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    Geometry screen_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<SharedPictures> shared_;
};

}  // namespace computer::driver
