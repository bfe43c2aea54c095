#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

struct xcb_connection_t;

// Pictures of the root through a memory segment the X server writes into (MIT-SHM): a full
// screen arrives without passing through the connection, in a fraction of GetImage's time.
namespace computer::driver {

class SharedPictures {
public:
    // A segment of `bytes` attached to the server; none when the server lacks the extension or
    // cannot reach the segment (a display on another machine).
    static std::unique_ptr<SharedPictures> of(xcb_connection_t* connection, std::size_t bytes);
    ~SharedPictures();
    SharedPictures(SharedPictures const&) = delete;
    SharedPictures& operator=(SharedPictures const&) = delete;

    // The rectangle of `drawable` as 32-bit pixels, `width` of them a row; none when it does not
    // fit the segment or the server refuses it.
    std::optional<std::span<std::uint8_t const>> get(std::uint32_t drawable, std::int16_t x, std::int16_t y, std::uint16_t width,
                                                     std::uint16_t height) const;

private:
    SharedPictures(xcb_connection_t* connection, std::uint32_t segment, std::uint8_t* memory, std::size_t bytes);

    xcb_connection_t* connection_;
    std::uint32_t segment_;
    std::uint8_t* memory_;
    std::size_t bytes_;
};

}  // namespace computer::driver
