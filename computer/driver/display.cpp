// The driver's X display: windows, activation, XTEST input and pictures.

#include "computer/driver/display.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "computer/desktop/window_properties.h"
#include "computer/desktop/x11_property.h"
#include "computer/driver/keyboard.h"
#include "computer/driver/shared_pictures.h"

namespace computer::driver {

namespace {

using computer::open::cardinals;
using computer::open::owned;
using computer::open::property_of;

// How long a window manager gets to act on a request before input goes to the window.
constexpr auto settle = std::chrono::milliseconds(30);

// Rows of 32-bit pixels into the picture's rows from `first` on.
void copy_rows(std::uint8_t const* pixels, std::size_t stride, std::uint32_t rows, std::uint32_t first, Picture& picture)
{
    // Source rows start at multiples of the stride, which may be larger than the pixels need. The
    // target has no padding: with a width of 100 and a first row of 10, source row 2 is written
    // from byte (12 * 100) * 3 = 3600.
    for (std::uint32_t y = 0; y < rows; ++y) {
        auto const* source = pixels + y * stride;
        auto* target = picture.rgb.data() + (std::size_t(first + y) * picture.width) * 3;
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            // Blue, green, red and a byte of padding per pixel on little-endian servers.
            target[x * 3] = source[x * 4 + 2];
            target[x * 3 + 1] = source[x * 4 + 1];
            target[x * 3 + 2] = source[x * 4];
        }
    }
}

}  // namespace

std::unique_ptr<Display> Display::open()
{
    // The null name selects the display from the DISPLAY variable. xcb_connect returns an object
    // even on failure, and that object must still be disconnected.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(c));
}

Display::Display(xcb_connection_t* connection) : connection_(connection)
{
    xcb_screen_t const* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    // The size is read once, and picture() clamps to it from then on.
    screen_ = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    keyboard_ = Keyboard::of(connection_);
    // Room for the whole screen at four bytes a pixel, so any clamped rectangle fits: 1920 by 1080
    // needs 8294400 bytes.
    shared_ = SharedPictures::of(connection_, std::size_t(screen_.width) * screen_.height * 4);
}

Display::~Display()
{
    // Both were made from the connection, so they are released before it closes. Left to the
    // members' own destruction, they would go after the disconnect.
    keyboard_.reset();
    shared_.reset();
    xcb_disconnect(connection_);
}

int Display::descriptor() const
{
    return xcb_get_file_descriptor(connection_);
}

Geometry Display::screen() const
{
    return screen_;
}

// Costs a round trip on each call, which is why windows() looks its atoms up before the loop over
// windows.
std::uint32_t Display::atom(char const* name) const
{
    auto reply = owned(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Takes the list of clients from the best source there is, then reads each window's properties one
// by one. Windows can vanish in between, so every reply may be missing.
std::vector<Window> Display::windows() const
{
    auto* const c = connection_;
    auto const active = cardinals(property_of(c, root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW));
    std::vector<xcb_window_t> order;
    if (auto stacked = property_of(c, root_, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW)) {
        order = cardinals(stacked);
        // The property lists windows from bottom to top; reversed, the topmost comes first. The
        // plain client list used next carries no stacking order and is left as it is.
        std::ranges::reverse(order);
    } else if (auto listed = property_of(c, root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        order = cardinals(listed);
    } else if (auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root_), nullptr))) {
        // No window manager: the top-level windows, topmost first, are the clients.
        xcb_window_t const* children = xcb_query_tree_children(tree.get());
        order.assign(children, children + xcb_query_tree_children_length(tree.get()));
        std::ranges::reverse(order);
        // Leaves out menus and tooltips, which bypass window managers, as well as unmapped and
        // input-only windows. Nothing else separates them from real clients without a window
        // manager's list.
        std::erase_if(order, [&](xcb_window_t w) {
            auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
            return !attributes || attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
                   attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT;
        });
    }
    std::uint32_t focused = active.empty() ? 0 : active.front();
    // Without an active window property the input focus stands in. Focus may lie on no listed
    // window, and then none is marked active.
    if (active.empty()) {
        if (auto focus = owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr))) {
            focused = focus->focus;
        }
    }
    auto const pid_atom = atom("_NET_WM_PID");
    auto const name_atom = atom("_NET_WM_NAME");
    auto const utf8 = atom("UTF8_STRING");
    auto const state_atom = atom("_NET_WM_STATE");
    auto const hidden_atom = atom("_NET_WM_STATE_HIDDEN");
    std::vector<Window> windows;
    for (xcb_window_t const id : order) {
        Window window;
        window.id = id;
        auto const pids = cardinals(property_of(c, id, pid_atom, XCB_ATOM_CARDINAL));
        // 0 stands for a window that does not state its process.
        window.pid = pids.empty() ? 0 : std::int32_t(pids.front());
        // The UTF-8 title wins over the older WM_NAME; with neither, the title is empty.
        window.title = property_of(c, id, name_atom, utf8).value_or(property_of(c, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING).value_or(""));
        if (auto wm_class = property_of(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING); wm_class && !wm_class->empty()) {
            // The instance and the class, each ending in a NUL.
            window.instance = std::string(wm_class->c_str());
            // "xterm\0XTerm\0" has 12 bytes, more than 5 + 1, so the class is "XTerm". With
            // "xterm\0" alone nothing follows the first NUL, and the instance serves as the class.
            window.app_class = wm_class->size() > window.instance.size() + 1 ? std::string(wm_class->c_str() + window.instance.size() + 1)
                                                                             : window.instance;
        }
        auto const states = cardinals(property_of(c, id, state_atom, XCB_ATOM_ATOM));
        window.hidden = std::ranges::find(states, hidden_atom) != states.end();
        auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        window.on_screen = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !window.hidden;
        window.active = id == focused;
        auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        // A window's own geometry is relative to its parent, which is often a window manager's
        // frame. Translating its corner to the root gives the screen position.
        auto place = owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root_, 0, 0), nullptr));
        if (!geometry || !place) {
            // Gone while it was being read.
            continue;
        }
        window.geometry = {place->dst_x, place->dst_y, geometry->width, geometry->height};
        windows.push_back(std::move(window));
    }
    return windows;
}

// Requests activation and returns after a fixed pause, without checking that the window really
// became active.
void Display::activate(Window const& window)
{
    auto* const c = connection_;
    if (!window.on_screen) {
        xcb_map_window(c, window.id);
    }
    auto const supported = cardinals(property_of(c, root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM));
    auto const active = atom("_NET_ACTIVE_WINDOW");
    // The message is used only when the window manager lists it as supported; otherwise nobody
    // might act on it.
    if (std::ranges::find(supported, active) != supported.end()) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.id;
        message.type = active;
        // Source 2: a pager, which window managers obey without their focus-stealing rules.
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with the substructure masks, which is how it reaches the window
        // manager. The window to activate is named inside the message.
        xcb_send_event(c, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<char const*>(&message));
    } else {
        std::uint32_t const above = XCB_STACK_MODE_ABOVE;
        // With no sibling given, "above" raises the window to the top of the stack.
        xcb_configure_window(c, window.id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window.id, XCB_CURRENT_TIME);
    }
    // The round trip shows only that the server has the requests. The pause after it is for the
    // window manager, a separate client that acts in its own time.
    sync();
    std::this_thread::sleep_for(settle);
}

void Display::iconify(Window const& window)
{
    auto* const c = connection_;
    // Any _NET_SUPPORTED list is taken as the sign of a running window manager; the message itself
    // is older than that list and need not be in it.
    if (property_of(c, root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.id;
        message.type = atom("WM_CHANGE_STATE");
        message.data.data32[0] = 3;  // IconicState
        xcb_send_event(c, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<char const*>(&message));
    } else {
        // With no window manager to iconify it, the window is unmapped. activate() maps it again,
        // given a Window read after this, whose on_screen is false.
        xcb_unmap_window(c, window.id);
    }
    sync();
}

// Coordinates are relative to the root. The request may stay in xcb's buffer until something
// flushes it, as sync() does.
void Display::move_pointer(std::int32_t x, std::int32_t y)
{
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(x), std::int16_t(y), 0);
}

// Acts wherever the pointer is at that moment, so a move must be queued first.
void Display::button(std::uint8_t button, bool press)
{
    xcb_test_fake_input(connection_, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void Display::click(std::int32_t x, std::int32_t y, std::uint8_t which, int count)
{
    move_pointer(x, y);
    sync();
    // A count of zero or less moves the pointer and presses nothing.
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // Two clicks 50 ms apart: within every toolkit's double-click time.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        button(which, true);
        button(which, false);
        // Each click is pushed out before the pause; left in the buffer, both clicks could reach
        // the server together with no gap between them.
        sync();
    }
}

bool Display::tap(std::uint32_t keysym)
{
    if (!keyboard_) {
        return false;
    }
    // A keysym may need modifiers to reach its level of the key. The lookup comes first, so false
    // means nothing was pressed.
    auto const stroke = keyboard_->stroke(keysym);
    if (!stroke) {
        return false;
    }
    // Modifiers go down before the key and up after it, in reverse order: for a capital that needs
    // Shift, Shift down, key down, key up, Shift up.
    for (auto const held : stroke->held) {
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, held, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, stroke->keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, stroke->keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto held = stroke->held.rbegin(); held != stroke->held.rend(); ++held) {
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *held, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    sync();
    return true;
}

bool Display::chord(std::vector<std::uint32_t> const& keysyms)
{
    if (!keyboard_) {
        return false;
    }
    std::vector<std::uint8_t> keys;
    // Every keysym is looked up before the first press. One that cannot be typed then fails the
    // whole chord without leaving a key held down.
    for (auto const keysym : keysyms) {
        auto const stroke = keyboard_->stroke(keysym);
        if (!stroke) {
            return false;
        }
        // A chord's own modifiers stand in for the level's: ctrl+A is ctrl and the "a" key.
        keys.push_back(stroke->keycode);
    }
    for (auto const key : keys) {
        xcb_test_fake_input(connection_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // Releasing in reverse keeps the modifiers down until the last key is up: ctrl+A releases A
    // and then ctrl.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        xcb_test_fake_input(connection_, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    sync();
    return true;
}

// Returns the part of the area that lies on the screen, so the picture can be smaller than asked
// and start at a different corner.
std::expected<Picture, Failure> Display::picture(Geometry area) const
{
    auto const x0 = std::clamp<std::int64_t>(area.x, 0, screen_.width);
    auto const y0 = std::clamp<std::int64_t>(area.y, 0, screen_.height);
    // Added in 64 bits so that a large position plus width cannot overflow. On a screen 1920 wide,
    // x = -100 with width 300 gives 0 to 200, a picture 200 pixels wide.
    auto const x1 = std::clamp<std::int64_t>(std::int64_t(area.x) + area.width, 0, screen_.width);
    auto const y1 = std::clamp<std::int64_t>(std::int64_t(area.y) + area.height, 0, screen_.height);
    Failure const refused{Code::unsupported, "The display would not give a picture of that."};
    // Also catches an area of no width or height, so the sizes below are at least 1.
    if (x1 <= x0 || y1 <= y0) {
        return std::unexpected(Failure{Code::invalid_arguments, "That rectangle lies off the screen."});
    }
    Picture picture{std::uint32_t(x1 - x0), std::uint32_t(y1 - y0), {}};
    picture.rgb.resize(std::size_t(picture.width) * picture.height * 3);
    // Shared memory is tried first; when it gives nothing, the ordinary requests below take over.
    if (shared_) {
        if (auto const pixels = shared_->get(root_, std::int16_t(x0), std::int16_t(y0), std::uint16_t(picture.width), std::uint16_t(picture.height))) {
            copy_rows(pixels->data(), std::size_t(picture.width) * 4, picture.height, 0, picture);
            return picture;
        }
    }
    // A request is at most the server's maximum length, so tall pictures come in bands of rows.
    auto const most_bytes = std::max<std::size_t>(xcb_get_maximum_request_length(connection_) * 4, 1 << 18);
    // At 1920 pixels a row takes 7680 bytes; 262144 bytes hold 34 such rows, and half of that
    // makes a band of 17. The minimum of 1 keeps the loop advancing for very wide rows.
    std::uint32_t const band = std::max<std::uint32_t>(1, std::uint32_t(most_bytes / (std::size_t(picture.width) * 4)) / 2);
    for (std::uint32_t row = 0; row < picture.height; row += band) {
        std::uint32_t const rows = std::min(band, picture.height - row);
        auto image = owned(xcb_get_image_reply(connection_,
                                               xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x0),
                                                             std::int16_t(y0 + row), std::uint16_t(picture.width), std::uint16_t(rows), ~0u),
                                               nullptr));
        // copy_rows() reads four bytes a pixel, so other depths are refused. One failed band fails
        // the whole picture.
        if (!image || (image->depth != 24 && image->depth != 32)) {
            return std::unexpected(refused);
        }
        auto const* pixels = xcb_get_image_data(image.get());
        auto const length = std::size_t(xcb_get_image_data_length(image.get()));
        // Worked out from the data received, so padding at the end of rows is allowed for. A
        // stride too short for the width is refused, as copying would read past the data.
        auto const stride = length / rows;
        if (stride < std::size_t(picture.width) * 4) {
            return std::unexpected(refused);
        }
        copy_rows(pixels, stride, rows, row, picture);
    }
    return picture;
}

// The server handles one client's requests in order, so any reply proves that the earlier ones
// were processed. The focus itself is not used. Other clients may not have reacted yet, and events
// that arrive during the wait stay in xcb's queue.
void Display::sync() const
{
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace computer::driver
