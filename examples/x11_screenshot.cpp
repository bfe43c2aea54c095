// Writes the X screen of $DISPLAY to a PNG; with --type, first types the text through XTEST (ASCII
// letters, digits, spaces and punctuation of the server's keymap), into the window that has focus.
//
//   x11_screenshot [--type TEXT] OUT.png

#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "vorn_linux/gpu/offscreen_target.h"

namespace {

// Command-line tool that works over one XCB connection, which main opens and lends to the helpers.
// When there is text, type looks up the shift key, has keys_for turn the characters into keycodes,
// and sends press and release events for each. main then waits, reads the root window's pixels,
// reorders them to RGBA and hands them to write_png. A Key whose code is 0 means no keycode was
// found, since X keycodes start at 8.
struct Key {
    std::uint8_t code = 0;
    bool shift = false;
};

// Where each character sits in the keymap: its keysym equals its ASCII code, unshifted or shifted.
std::vector<Key> keys_for(xcb_connection_t* c, std::string const& text)
{
    // The setup belongs to the connection and is not freed here, unlike the mapping reply, which
    // the caller must free.
    xcb_setup_t const* setup = xcb_get_setup(c);
    auto* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    std::vector<Key> keys;
    if (!map) {
        return keys;
    }
    auto const* syms = xcb_get_keyboard_mapping_keysyms(map);
    int const per = map->keysyms_per_keycode;
    // A character found at neither level is skipped, so the result can be shorter than the text.
    for (unsigned char ch : text) {
        Key key;
        for (int code = setup->min_keycode; code <= setup->max_keycode && !key.code; ++code) {
            for (int level = 0; level < 2 && level < per && !key.code; ++level) {
                // The table is flat, with per keysyms for each keycode. With min_keycode 8 and per
                // 7, level 1 of keycode 38 is at (38 - 8) * 7 + 1 = 211.
                if (syms[(code - setup->min_keycode) * per + level] == ch) {
                    key = {std::uint8_t(code), level == 1};
                }
            }
        }
        if (key.code) {
            keys.push_back(key);
        }
    }
    std::free(map);
    return keys;
}

void type(xcb_connection_t* c, std::string const& text)
{
    std::uint8_t shift = 0;
    xcb_setup_t const* setup = xcb_get_setup(c);
    auto* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (map) {
        auto const* syms = xcb_get_keyboard_mapping_keysyms(map);
        // Only the first keysym of each keycode is compared, and the first match ends the search.
        for (int code = setup->min_keycode; code <= setup->max_keycode && !shift; ++code) {
            if (syms[(code - setup->min_keycode) * map->keysyms_per_keycode] == 0xffe1) {  // Shift_L
                shift = std::uint8_t(code);
            }
        }
        std::free(map);
    }
    for (Key const& key : keys_for(c, text)) {
        // The server applies the modifiers held when the key goes down, so shift must be pressed
        // before the key and released after it.
        if (key.shift && shift) {
            xcb_test_fake_input(c, XCB_KEY_PRESS, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_test_fake_input(c, XCB_KEY_PRESS, key.code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_KEY_RELEASE, key.code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        if (key.shift && shift) {
            xcb_test_fake_input(c, XCB_KEY_RELEASE, shift, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        // XCB buffers requests; without the flush the events could sit in the client during the
        // pause instead of reaching the server one character at a time.
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string text;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
            text = argv[++i];
        } else {
            out = argv[i];
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: x11_screenshot [--type TEXT] OUT.png\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect never returns null, so failure shows only through this check.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11_screenshot: no X server on DISPLAY\n");
        return 1;
    }
    if (!text.empty()) {
        type(c, text);
        // The application draws what was typed on its next frames.
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    // Takes the first screen in the setup, whichever one DISPLAY names.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    int const width = screen->width_in_pixels, height = screen->height_in_pixels;
    auto* image = xcb_get_image_reply(c,
                                      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, std::uint16_t(width),
                                                    std::uint16_t(height), ~0u),
                                      nullptr);
    // Requires four bytes per pixel, as the loop below reads them: 1920 x 1080 needs 8294400
    // bytes. A packed 24-bit image falls short and is refused.
    if (!image || xcb_get_image_data_length(image) < width * height * 4) {
        std::fprintf(stderr, "x11_screenshot: the server gave no 32-bit image of the screen\n");
        return 1;
    }
    // Blue, green, red and a pad byte per pixel on a little-endian server.
    std::uint8_t const* data = xcb_get_image_data(image);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba[i * 4 + 0] = data[i * 4 + 2];
        rgba[i * 4 + 1] = data[i * 4 + 1];
        rgba[i * 4 + 2] = data[i * 4 + 0];
        // The pad byte carries no alpha, so each pixel is made opaque: bytes 10, 20, 30, 0 become
        // 30, 20, 10, 255.
        rgba[i * 4 + 3] = 255;
    }
    std::free(image);
    xcb_disconnect(c);
    if (auto written = vorn_linux::write_png(out, {vorn::DevicePixels(width), vorn::DevicePixels(height)}, rgba);
        !written) {
        std::fprintf(stderr, "x11_screenshot: %s\n", written.error().chain_text().c_str());
        return 1;
    }
    return 0;
}
