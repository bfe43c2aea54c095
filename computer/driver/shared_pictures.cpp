// Pictures of the root through MIT-SHM.

#include "computer/driver/shared_pictures.h"

#include <cstdlib>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include "computer/desktop/x11_property.h"

namespace computer::driver {

using computer::open::owned;

// Returns null at any failure, after releasing what it had taken by then. The memory is shared
// with the server, which writes pictures straight into it.
std::unique_ptr<SharedPictures> SharedPictures::of(xcb_connection_t* connection, std::size_t bytes)
{
    // A request of an extension the server lacks would close the connection: it is asked first.
    xcb_query_extension_reply_t const* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0 ||
        !owned(xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr))) {
        return nullptr;
    }
    int const id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return nullptr;
    }
    void* memory = ::shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    std::uint32_t const segment = xcb_generate_id(connection);
    // The checked request waits for the server's verdict, so the server has attached by the time
    // the segment is marked for removal.
    auto const refused = owned(xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, std::uint32_t(id), 0)));
    // Marked for removal now, the segment goes when the server and the driver have both let go,
    // however the driver ends.
    ::shmctl(id, IPC_RMID, nullptr);
    if (refused) {
        ::shmdt(memory);
        return nullptr;
    }
    return std::unique_ptr<SharedPictures>(new SharedPictures(connection, segment, static_cast<std::uint8_t*>(memory), bytes));
}

SharedPictures::SharedPictures(xcb_connection_t* connection, std::uint32_t segment, std::uint8_t* memory, std::size_t bytes)
    : connection_(connection), segment_(segment), memory_(memory), bytes_(bytes)
{
}

// The connection must still be open here. The flush sends the detach request at once instead of
// leaving it in the buffer.
SharedPictures::~SharedPictures()
{
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    ::shmdt(memory_);
}

std::optional<std::span<std::uint8_t const>> SharedPictures::get(std::uint32_t drawable, std::int16_t x, std::int16_t y,
                                                                  std::uint16_t width, std::uint16_t height) const
{
    // Four bytes a pixel: 1920 by 1080 needs 8294400. Widening first keeps the product out of int
    // arithmetic.
    std::size_t const size = std::size_t(width) * height * 4;
    if (size > bytes_) {
        return std::nullopt;
    }
    // The reply carries only the picture's facts; the pixels are in the segment once it arrives.
    // Each call writes from offset 0, so an earlier span then shows the newer picture.
    auto const image = owned(xcb_shm_get_image_reply(
        connection_, xcb_shm_get_image(connection_, drawable, x, y, width, height, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0), nullptr));
    // The size must match exactly, since a server may pack depth 24 in three bytes a pixel, which
    // readers of four would misread.
    if (!image || (image->depth != 24 && image->depth != 32) || image->size != size) {
        return std::nullopt;
    }
    return std::span<std::uint8_t const>(memory_, size);
}

}  // namespace computer::driver
