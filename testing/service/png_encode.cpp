// Encoding an RGBA image as PNG.

#include "testing/service/png_encode.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace standin {

// Has stb encode the pixels and append the file to the returned string through a callback; rgba
// must hold width * 4 * height bytes, as its size is not checked.
std::string encode_png(std::span<std::uint8_t const> rgba, int width, int height)
{
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char const*>(data), std::size_t(size)); },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

}  // namespace standin
