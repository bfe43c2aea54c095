// Presenting frames through the X server for a software renderer.

#include "vorn_linux/window/x11_image_present.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <xcb/shm.h>

#include "util/log.h"
#include "vorn_linux/gpu/gl.h"
#include "vorn_linux/log_targets.h"

namespace vorn_linux {

namespace {

constexpr std::size_t bytes_per_pixel = 4;
// Where each put's stretch of the shared memory starts: a cache line apart.
constexpr std::size_t shared_alignment = 64;
// A segment made for a large frame (the first, a scroll's) is made again this many times smaller
// once that many puts in a row have fitted in the smaller one: a page at rest puts only its caret,
// and the segment is resident in this process and the server alike. Never under a floor that
// holds a typed word's frame.
constexpr std::size_t shrink_ratio = 16;
constexpr std::size_t smallest_shrunk_segment = 64 * 1024;
// A segment made larger for a put holds this many like it, up to an eighth of the window's frame
// (a larger put gets a segment of its own size): one made to a scrolled frame's band was full
// after it, and the frame's next put waited for the server to have read the band, a round trip in
// the middle of every wheel step.
constexpr std::size_t puts_a_grown_segment_holds = 4;
constexpr std::size_t grown_segment_most_of_frame = 8;

}  // namespace

bool SmallFrames::after_frame(std::size_t drawn, std::size_t whole)
{
    if (drawn * 5 >= whole) {
        wide_ = true;
        small_ = 0;
        return false;
    }
    if (drawn * ratio >= whole) {
        small_ = 0;  // neither wide nor small: a typed line's frame
        return false;
    }
    if (!wide_ || ++small_ < ratio) {
        return false;
    }
    wide_ = false;
    small_ = 0;
    return true;
}

X11ImagePresent::X11ImagePresent(xcb_connection_t* connection, xcb_window_t window, std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth)
{
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
    xcb_query_extension_reply_t const* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    shm_ = shm && shm->present;
}

X11ImagePresent::~X11ImagePresent()
{
    wait_for_server();
    release_shared();
    release_frame();
    xcb_free_gc(connection_, gc_);
}

void X11ImagePresent::release_frame()
{
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = {};
}

std::uint32_t X11ImagePresent::framebuffer(vorn::Size<vorn::DevicePixels> size)
{
    bool const again = std::exchange(make_again_, false);
    if (framebuffer_ != 0 && size == size_ && !again) {
        return framebuffer_;
    }
    // The old texture goes once the new one is made: the allocator cannot then hand the new one
    // the old one's pages, which would stay resident.
    std::uint32_t old_texture = std::exchange(texture_, 0);
    std::uint32_t old_framebuffer = std::exchange(framebuffer_, 0);
    size_ = size;
    // Storage given in the window's byte order (blue, green, red, alpha), so that the driver lays
    // the texture out that way and reading a rectangle back for the server copies its bytes.
    glCreateTextures(GL_TEXTURE_2D, 1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width.value, size.height.value, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glCreateFramebuffers(1, &framebuffer_);
    glNamedFramebufferTexture(framebuffer_, GL_COLOR_ATTACHMENT0, texture_, 0);
    glDeleteFramebuffers(1, &old_framebuffer);
    glDeleteTextures(1, &old_texture);
    return framebuffer_;
}

void X11ImagePresent::read_back(vorn::Bounds<vorn::DevicePixels> const& region, std::byte* into)
{
    int const w = region.size.width.value;
    int const h = region.size.height.value;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(region.origin.x.value, size_.height.value - region.origin.y.value - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE,
                 into);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL reads the bottom row first.
    std::size_t const row = std::size_t(w) * bytes_per_pixel;
    for (int y = 0; y < h / 2; ++y) {
        std::byte* a = into + std::size_t(y) * row;
        std::swap_ranges(a, a + row, into + std::size_t(h - 1 - y) * row);
    }
}

void X11ImagePresent::wait_for_server()
{
    if (auto cookie = std::exchange(pending_, std::nullopt)) {
        std::free(xcb_get_input_focus_reply(connection_, *cookie, nullptr));
    }
}

void X11ImagePresent::release_shared()
{
    if (segment_ != 0) {
        xcb_shm_detach(connection_, segment_);
        shmdt(shared_);
    }
    segment_ = 0;
    shared_ = nullptr;
    shared_size_ = 0;
    shared_used_ = 0;
}

bool X11ImagePresent::reserve_shared(std::size_t bytes)
{
    if (!shm_) {
        return false;
    }
    if (bytes <= shared_size_) {
        return true;
    }
    release_shared();
    int const id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        shm_ = false;
        return false;
    }
    void* memory = shmat(id, nullptr, 0);
    std::uint32_t const segment = xcb_generate_id(connection_);
    xcb_void_cookie_t const attached = memory == reinterpret_cast<void*>(-1)
                                           ? xcb_void_cookie_t{}
                                           : xcb_shm_attach_checked(connection_, segment, std::uint32_t(id), 0);
    xcb_generic_error_t* error = memory == reinterpret_cast<void*>(-1) ? nullptr : xcb_request_check(connection_, attached);
    // Marked for removal now: it goes once both sides have let go, however the process ends.
    shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1) || error) {
        // A server on another machine cannot reach this memory: the pixels go in the requests.
        std::free(error);
        if (memory != reinterpret_cast<void*>(-1)) {
            shmdt(memory);
        }
        util::log::info(log_targets::window, "the X server shares no memory with this process: frames go in its requests");
        shm_ = false;
        return false;
    }
    segment_ = segment;
    shared_ = static_cast<std::byte*>(memory);
    shared_size_ = bytes;
    return true;
}

void X11ImagePresent::present(vorn::Bounds<vorn::DevicePixels> const& region)
{
    auto const width = std::uint16_t(region.size.width.value);
    auto const height = std::uint16_t(region.size.height.value);
    if (width == 0 || height == 0) {
        return;
    }
    std::size_t const bytes = std::size_t(width) * height * bytes_per_pixel;
    frame_drawn_ += bytes;
    if (put_shared(region, bytes)) {
        return;
    }
    pixels_.resize(bytes);
    read_back(region, pixels_.data());
    put_in_requests(region, pixels_.data());
}

// Each put takes the next stretch of the shared memory, so that the server may still be reading
// the earlier ones: a caret's frame is a few hundred bytes of a segment the size of the window,
// and asking the server each time whether it has read them woke the process once more a frame.
// Memory is written again only once the server has answered a round trip sent after every put
// that used it.
bool X11ImagePresent::put_shared(vorn::Bounds<vorn::DevicePixels> const& region, std::size_t bytes)
{
    std::size_t const stretch = (bytes + shared_alignment - 1) / shared_alignment * shared_alignment;
    shrink_shared(stretch);
    if (shm_ && shared_used_ + stretch > shared_size_) {
        if (unconfirmed_puts_) {
            ask_server();
        }
        wait_for_server();
        shared_used_ = 0;
    }
    std::size_t const grown =
        std::max(stretch, std::min(stretch * puts_a_grown_segment_holds, frame_bytes() / grown_segment_most_of_frame));
    if (!reserve_shared(stretch > shared_size_ ? grown : stretch)) {
        return false;
    }
    read_back(region, shared_ + shared_used_);
    auto const width = std::uint16_t(region.size.width.value);
    auto const height = std::uint16_t(region.size.height.value);
    xcb_shm_put_image(connection_, window_, gc_, width, height, 0, 0, width, height, std::int16_t(region.origin.x.value),
                      std::int16_t(region.origin.y.value), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_,
                      std::uint32_t(shared_used_));
    shared_used_ += stretch;
    unconfirmed_puts_ = true;
    // Too little room left for another put like this one: the next one starts over at the front,
    // and the answer it will wait for is asked now, so it has usually come by then.
    if (shared_size_ - shared_used_ < stretch) {
        ask_server();
    }
    return true;
}

void X11ImagePresent::shrink_shared(std::size_t stretch)
{
    std::size_t const smaller = std::max(shared_size_ / shrink_ratio, smallest_shrunk_segment);
    if (segment_ == 0 || smaller >= shared_size_ || stretch > smaller) {
        small_puts_ = 0;
        return;
    }
    if (++small_puts_ < shrink_ratio) {
        return;
    }
    small_puts_ = 0;
    // The server may still be reading earlier puts from the segment.
    if (unconfirmed_puts_) {
        ask_server();
    }
    wait_for_server();
    release_shared();
    // A segment that cannot be made leaves MIT-SHM off, and the put goes in its request.
    reserve_shared(smaller);
}

void X11ImagePresent::ask_server()
{
    wait_for_server();
    pending_ = xcb_get_input_focus(connection_);
    unconfirmed_puts_ = false;
}

void X11ImagePresent::move(vorn::Bounds<vorn::DevicePixels> const& to, int dy)
{
    // The gc reports graphics exposures (the protocol's default).
    last_move_ = xcb_copy_area(connection_, window_, window_, gc_, std::int16_t(to.origin.x.value),
                               std::int16_t(to.origin.y.value - dy), std::int16_t(to.origin.x.value),
                               std::int16_t(to.origin.y.value), std::uint16_t(to.size.width.value),
                               std::uint16_t(to.size.height.value))
                     .sequence;
}

void X11ImagePresent::send()
{
    xcb_flush(connection_);
    make_again_ = small_frames_.after_frame(std::exchange(frame_drawn_, 0), frame_bytes()) || make_again_;
}

std::size_t X11ImagePresent::frame_bytes() const
{
    return std::size_t(size_.width.value) * std::size_t(size_.height.value) * bytes_per_pixel;
}

bool X11ImagePresent::moved_after(std::uint16_t sequence) const
{
    // Events carry the low 16 bits of a request's number: told apart from the moves sent since
    // while fewer than 32,768 requests lie between, which a window's events never wait for.
    return last_move_ && std::int16_t(std::uint16_t(*last_move_) - sequence) > 0;
}

void X11ImagePresent::put_in_requests(vorn::Bounds<vorn::DevicePixels> const& region, std::byte const* pixels)
{
    // As many rows a request as the server takes, with room for the request's own header.
    std::size_t const row_bytes = std::size_t(region.size.width.value) * bytes_per_pixel;
    std::size_t const request_bytes = std::size_t(xcb_get_maximum_request_length(connection_)) * 4;
    int const rows_per_request = int(std::max<std::size_t>(1, (request_bytes - 64) / row_bytes));
    for (int row = 0; row < region.size.height.value; row += rows_per_request) {
        int const rows = std::min(rows_per_request, region.size.height.value - row);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, std::uint16_t(region.size.width.value),
                      std::uint16_t(rows), std::int16_t(region.origin.x.value),
                      std::int16_t(region.origin.y.value + row), 0, depth_, std::uint32_t(row_bytes * rows),
                      reinterpret_cast<std::uint8_t const*>(pixels + row_bytes * std::size_t(row)));
    }
}

}  // namespace vorn_linux
