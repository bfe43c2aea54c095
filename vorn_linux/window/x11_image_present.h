#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "vorn/geometry/geometry.h"

namespace vorn_linux {

// When a frame texture is made again: once a frame has drawn much of it (a fifth or more) and
// then `ratio` frames in a row have each drawn less than a `ratio`th. Made again, it is resident
// only where the frames after draw (a page at rest draws only its caret), since it need hold
// nothing but what each frame drew.
class SmallFrames {
public:
    static constexpr std::size_t ratio = 16;
    // After a frame that drew `drawn` bytes of the texture's `whole`: whether to make it again.
    bool after_frame(std::size_t drawn, std::size_t whole);

private:
    bool wide_ = false;
    std::size_t small_ = 0;
};

// Presents a window's frames through the X server instead of the GL driver's swap, for a software
// renderer whose EGL cannot present part of a frame: its swap sends the whole window to the
// server, megabytes per typed character. Frames are drawn into a texture of the window's size; a
// present reads back only the rectangles a frame drew and puts them on the window, through memory
// shared with the server where it has MIT-SHM (a local server), else in the request itself. The
// window holds the frame: a scrolled frame's move is made there alone, and what the server loses
// is drawn again, so the texture need hold nothing but what each frame drew.
class X11ImagePresent {
public:
    X11ImagePresent(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth);
    // The GL context the frames were drawn with must be current.
    ~X11ImagePresent();
    X11ImagePresent(X11ImagePresent const&) = delete;
    X11ImagePresent& operator=(X11ImagePresent const&) = delete;

    // The framebuffer to draw frames of `size` into; made again, its contents unknown, when the
    // size changes. The context must be current.
    std::uint32_t framebuffer(vorn::Size<vorn::DevicePixels> size);
    // Shows `region` (device pixels from the top left) of the last frame drawn on the window, once
    // `send` has; the context must be current.
    void present(vorn::Bounds<vorn::DevicePixels> const& region);
    // Sends the moves and puts of the frame to the server at once: it then wakes once a frame, not
    // once a rectangle (a scrolled page's frame puts a dozen).
    void send();
    // Moves what the window shows as a frame's copy moved the back buffer (`to` takes what lay `dy`
    // pixels above it), so that a scrolled frame sends only what it drew afresh, not the whole
    // page. What the server cannot copy (a part another window covers) comes back as a graphics
    // exposure.
    void move(vorn::Bounds<vorn::DevicePixels> const& to, int dy);
    // Whether a move was sent after the request numbered `sequence` (an event's, which names the
    // last request the server had read when it happened): what the event says was lost has been
    // moved since, to where it no longer says.
    bool moved_after(std::uint16_t sequence) const;
    bool shares_memory() const { return segment_ != 0; }

private:
    // The bytes of a whole frame of the texture's size.
    std::size_t frame_bytes() const;
    // Puts `region` from the next stretch of shared memory; false without MIT-SHM.
    bool put_shared(vorn::Bounds<vorn::DevicePixels> const& region, std::size_t bytes);
    bool reserve_shared(std::size_t bytes);
    // Makes the segment smaller once the puts have stayed small for a while (`stretch` is this one's).
    void shrink_shared(std::size_t stretch);
    void release_shared();
    void put_in_requests(vorn::Bounds<vorn::DevicePixels> const& region, std::byte const* pixels);
    // Reads `region` of the frame into `into`, top row first, in the window's byte order.
    void read_back(vorn::Bounds<vorn::DevicePixels> const& region, std::byte* into);
    void release_frame();
    // Sends a round trip the server answers once it has read every put sent so far.
    void ask_server();
    // Waits for the answer to the last round trip sent.
    void wait_for_server();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint8_t depth_;
    std::uint32_t texture_ = 0;
    std::uint32_t framebuffer_ = 0;
    vorn::Size<vorn::DevicePixels> size_{};
    std::uint32_t gc_ = 0;
    bool shm_ = false;
    std::uint32_t segment_ = 0;
    std::byte* shared_ = nullptr;
    std::size_t shared_size_ = 0;
    // Bytes of the segment taken by puts since it was last started over from the front.
    std::size_t shared_used_ = 0;
    // Puts in a row that would have fitted a segment made smaller.
    std::size_t small_puts_ = 0;
    // Whether a put was sent after the last round trip.
    bool unconfirmed_puts_ = false;
    // The last round trip sent after puts from shared memory; answered once the server has read them.
    std::optional<xcb_get_input_focus_cookie_t> pending_;
    std::optional<std::uint32_t> last_move_;
    std::vector<std::byte> pixels_;
    // Bytes presented by the frame being sent, and whether the texture is to be made again.
    std::size_t frame_drawn_ = 0;
    SmallFrames small_frames_;
    bool make_again_ = false;
};

}  // namespace vorn_linux
