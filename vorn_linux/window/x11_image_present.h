#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "vorn/geometry/geometry.h"

namespace vorn_linux {

class EglSurface;

// Presents a window's frames through the X server instead of the GL driver's swap, for a software
// renderer whose EGL cannot present part of a frame: its swap sends the whole window to the
// server, megabytes per typed character. Nothing swaps the window surface then, so its back buffer
// keeps every frame drawn; a present reads back only the rectangle that changed and puts it on
// the window, through memory shared with the server where it has MIT-SHM (a local server), else
// in the request itself.
class X11ImagePresent {
public:
    X11ImagePresent(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth, EglSurface& surface);
    ~X11ImagePresent();
    X11ImagePresent(X11ImagePresent const&) = delete;
    X11ImagePresent& operator=(X11ImagePresent const&) = delete;

    // Shows `region` (device pixels from the top left) of the surface's back buffer on the window;
    // the surface must be current.
    void present(vorn::Bounds<vorn::DevicePixels> const& region);
    // Moves what the window shows as a frame's copy moved the back buffer (`to` takes what lay `dy`
    // pixels above it), so that a scrolled frame sends only what it drew afresh, not the whole
    // page. What the server cannot copy (a part another window covers) comes back as a graphics
    // exposure.
    void move(vorn::Bounds<vorn::DevicePixels> const& to, int dy);
    bool shares_memory() const { return segment_ != 0; }

private:
    bool reserve_shared(std::size_t bytes);
    void release_shared();
    void put_in_requests(vorn::Bounds<vorn::DevicePixels> const& region, std::byte const* pixels);
    // Waits until the server has read the shared memory of the last present.
    void wait_for_server();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint8_t depth_;
    EglSurface& surface_;
    std::uint32_t gc_ = 0;
    bool shm_ = false;
    std::uint32_t segment_ = 0;
    std::byte* shared_ = nullptr;
    std::size_t shared_size_ = 0;
    // The round trip after the last put from shared memory; answered once the server has read it.
    std::optional<xcb_get_input_focus_cookie_t> pending_;
    std::vector<std::byte> pixels_;
};

}  // namespace vorn_linux
