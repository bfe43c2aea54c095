// Decoding the first part of an OpenEXR file, within the decoders' memory limit.

#include "vorn/scene/decoders/openexr_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <openexr.h>

#include "util/try.h"
#include "vorn/scene/decoders/frame_limits.h"
#include "vorn/scene/decoders/image_libraries.h"
#include "vorn/scene/decoders/samples.h"
#include "vorn/scene/image_module/libraries.h"

namespace vorn {

namespace {

// The library's own allocations count against the decoders' memory limit. Its allocator hooks
// take no context, and one decode runs on one thread, so the count is per thread.
thread_local std::size_t library_bytes = 0;

void* counted_alloc(std::size_t bytes)
{
    if (bytes > image_memory_limit - library_bytes) {
        return nullptr;
    }
    auto* block = static_cast<std::size_t*>(std::malloc(bytes + sizeof(std::max_align_t)));
    if (!block) {
        return nullptr;
    }
    *block = bytes;
    library_bytes += bytes;
    return reinterpret_cast<std::uint8_t*>(block) + sizeof(std::max_align_t);
}

void counted_free(void* pointer)
{
    if (!pointer) {
        return;
    }
    auto* block = reinterpret_cast<std::size_t*>(static_cast<std::uint8_t*>(pointer) - sizeof(std::max_align_t));
    library_bytes -= *block;
    std::free(block);
}

struct Stream {
    std::span<std::uint8_t const> bytes;
    std::string error;  // the library's first message, which says more than its code
};

std::int64_t read_stream(exr_const_context_t, void* user_data, void* buffer, std::uint64_t size, std::uint64_t offset,
                         exr_stream_error_func_ptr_t)
{
    auto const& bytes = static_cast<Stream*>(user_data)->bytes;
    if (offset >= bytes.size()) {
        return 0;
    }
    std::uint64_t n = std::min<std::uint64_t>(size, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, n);
    return std::int64_t(n);
}

std::int64_t stream_size(exr_const_context_t, void* user_data)
{
    return std::int64_t(static_cast<Stream*>(user_data)->bytes.size());
}

void keep_first_error(exr_const_context_t context, exr_result_t, char const* message)
{
    // Only a decode reaches here, and a decode starts once the libraries are loaded.
    auto const libraries = image_libraries();
    void* user_data = nullptr;
    if (libraries && (*libraries)->exr_get_user_data(context, &user_data) == EXR_ERR_SUCCESS && user_data) {
        auto& stream = *static_cast<Stream*>(user_data);
        if (stream.error.empty() && message) {
            stream.error = message;
        }
    }
}

class Context {
public:
    Context(images::Libraries const& lib, Stream& stream) : lib_(lib), stream_(stream)
    {
        exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
        init.user_data = &stream;
        init.read_fn = read_stream;
        init.size_fn = stream_size;
        init.error_handler_fn = keep_first_error;
        init.alloc_fn = counted_alloc;
        init.free_fn = counted_free;
        init.max_image_width = int(image_max_dimension);
        init.max_image_height = int(image_max_dimension);
        init.max_tile_width = int(image_max_dimension);
        init.max_tile_height = int(image_max_dimension);
        // A file cut short is an error, not a search through the rest for chunks that may be there.
        init.flags = EXR_CONTEXT_FLAG_DISABLE_CHUNK_RECONSTRUCTION;
        started_ = lib_.exr_start_read(&context_, "memory", &init);
    }
    ~Context() { lib_.exr_finish(&context_); }
    Context(Context const&) = delete;
    Context& operator=(Context const&) = delete;

    exr_result_t started() const { return started_; }
    exr_context_t get() const { return context_; }
    images::Libraries const& lib() const { return lib_; }

    util::Error error(exr_result_t code, char const* context) const
    {
        std::string message = stream_.error.empty() ? lib_.exr_get_default_error_message(code) : stream_.error;
        return decoder_error(std::move(message), context);
    }

private:
    images::Libraries const& lib_;
    Stream& stream_;
    exr_context_t context_ = nullptr;
    exr_result_t started_;
};

// Where each wanted channel goes in a pixel of four floats.
constexpr int no_slot = -1;
int slot_of(std::string_view name)
{
    if (name == "R" || name == "Y") return 0;
    if (name == "G") return 1;
    if (name == "B") return 2;
    if (name == "A") return 3;
    return no_slot;
}

struct Picture {
    exr_attr_box2i_t window{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool luminance = false;  // Y without R, G and B: grey
};

util::Result<Picture> read_picture(Context const& context)
{
    exr_storage_t storage{};
    exr_result_t result = context.lib().exr_get_storage(context.get(), 0, &storage);
    if (result != EXR_ERR_SUCCESS) {
        return std::unexpected(context.error(result, creating_decoder));
    }
    if (storage != EXR_STORAGE_SCANLINE && storage != EXR_STORAGE_TILED) {
        return std::unexpected(decoder_error("deep OpenEXR images have no flat picture", creating_decoder));
    }
    Picture picture;
    exr_attr_chlist_t const* channels = nullptr;
    if ((result = context.lib().exr_get_data_window(context.get(), 0, &picture.window)) != EXR_ERR_SUCCESS ||
        (result = context.lib().exr_get_channels(context.get(), 0, &channels)) != EXR_ERR_SUCCESS) {
        return std::unexpected(context.error(result, creating_decoder));
    }
    bool colour = false, grey = false;
    for (int i = 0; i < channels->num_channels; ++i) {
        auto const& channel = channels->entries[i];
        // The library's unpacking of a channel with fewer samples than pixels has read past its
        // buffers (found by fuzzing), even into a plane that is dropped; such channels are rare
        // outside luminance-chroma files.
        if (channel.x_sampling != 1 || channel.y_sampling != 1) {
            return std::unexpected(
                decoder_error("OpenEXR channels sampled below full resolution are not supported", creating_decoder));
        }
        std::string_view name(channel.name.str, std::size_t(channel.name.length));
        colour |= name == "R" || name == "G" || name == "B";
        grey |= name == "Y";
    }
    if (!colour && !grey) {
        return std::unexpected(decoder_error("the OpenEXR image has no colour channels", creating_decoder));
    }
    picture.luminance = grey && !colour;
    auto width = std::int64_t(picture.window.max.x) - picture.window.min.x + 1;
    auto height = std::int64_t(picture.window.max.y) - picture.window.min.y + 1;
    if (width <= 0 || height <= 0) {
        return std::unexpected(decoder_error("the image has no pixels", creating_decoder));
    }
    if (auto size = checked_rgba_size(std::uint64_t(width), std::uint64_t(height), creating_decoder); !size) {
        return std::unexpected(std::move(size.error()));
    }
    picture.width = std::uint32_t(width);
    picture.height = std::uint32_t(height);
    return picture;
}

// A chunk's place in the frame.
struct PlacedChunk {
    exr_chunk_info_t info{};
    std::int64_t left = 0;
    std::int64_t top = 0;
};

// Decodes one chunk into its place in the frame.
util::Result<void> decode_chunk(Context const& context, Picture const& picture, PlacedChunk const& placed,
                                ImageFrame& frame)
{
    auto const& chunk = placed.info;
    std::int64_t left = placed.left, top = placed.top;
    if (chunk.width <= 0 || chunk.height <= 0 || left < 0 || top < 0 || left + chunk.width > picture.width ||
        top + chunk.height > picture.height) {
        return std::unexpected(decoder_error("an OpenEXR chunk lies outside the data window", decoding_image));
    }
    if (auto size = checked_rgba_size(std::uint64_t(chunk.width), std::uint64_t(chunk.height), decoding_image, 4); !size) {
        return std::unexpected(std::move(size.error()));
    }
    // One plane a channel: the library's interleaving shortcuts put channels in file order, which
    // is by name (A, B, G, R), not in the order of the pointers given. Channels not shown are read
    // into a fifth plane and dropped: some of its unpacking shortcuts write through every channel's
    // pointer, even one left empty to skip it.
    std::size_t pixels = std::size_t(chunk.width) * std::size_t(chunk.height);
    constexpr std::size_t dropped = 4;
    std::vector<float> planes(pixels * 5, 0.0f);
    std::fill(planes.begin() + std::ptrdiff_t(pixels * 3), planes.begin() + std::ptrdiff_t(pixels * 4), 1.0f);

    exr_decode_pipeline_t pipeline = EXR_DECODE_PIPELINE_INITIALIZER;
    exr_result_t result = context.lib().exr_decoding_initialize(context.get(), 0, &chunk, &pipeline);
    if (result == EXR_ERR_SUCCESS) {
        for (int c = 0; c < pipeline.channel_count; ++c) {
            auto& channel = pipeline.channels[c];
            std::string_view name = channel.channel_name ? channel.channel_name : "";
            int slot = slot_of(name);
            bool shown = slot != no_slot && (name != "Y" || picture.luminance);
            std::size_t plane = shown ? std::size_t(slot) : dropped;
            channel.decode_to_ptr = reinterpret_cast<std::uint8_t*>(planes.data() + plane * pixels);
            channel.user_pixel_stride = sizeof(float);
            channel.user_line_stride = std::int32_t(chunk.width * sizeof(float));
            channel.user_data_type = EXR_PIXEL_FLOAT;
            channel.user_bytes_per_element = sizeof(float);
        }
        result = context.lib().exr_decoding_choose_default_routines(context.get(), 0, &pipeline);
    }
    if (result == EXR_ERR_SUCCESS) {
        result = context.lib().exr_decoding_run(context.get(), 0, &pipeline);
    }
    context.lib().exr_decoding_destroy(context.get(), &pipeline);
    if (result != EXR_ERR_SUCCESS) {
        return std::unexpected(context.error(result, decoding_image));
    }
    float const* red = planes.data();
    float const* green = red + pixels;
    float const* blue = green + pixels;
    float const* alpha = blue + pixels;
    for (std::size_t y = 0, i = 0; y < std::size_t(chunk.height); ++y) {
        std::uint8_t* out = frame.pixels.data() + ((std::size_t(top) + y) * picture.width + std::size_t(left)) * 4;
        for (std::size_t x = 0; x < std::size_t(chunk.width); ++x, ++i, out += 4) {
            std::uint8_t r = samples::unorm8(red[i]);
            out[0] = picture.luminance ? r : samples::unorm8(blue[i]);
            out[1] = picture.luminance ? r : samples::unorm8(green[i]);
            out[2] = r;
            out[3] = samples::unorm8(alpha[i]);
        }
    }
    return {};
}

using Chunks = util::Result<std::vector<PlacedChunk>>;

Chunks scanline_chunks(Context const& context, Picture const& picture)
{
    std::int32_t lines = 0;
    if (auto result = context.lib().exr_get_scanlines_per_chunk(context.get(), 0, &lines); result != EXR_ERR_SUCCESS || lines <= 0) {
        return std::unexpected(context.error(result, creating_decoder));
    }
    std::vector<PlacedChunk> chunks;
    for (std::int64_t y = picture.window.min.y; y <= picture.window.max.y; y += lines) {
        PlacedChunk chunk;
        if (auto result = context.lib().exr_read_scanline_chunk_info(context.get(), 0, int(y), &chunk.info); result != EXR_ERR_SUCCESS) {
            return std::unexpected(context.error(result, decoding_image));
        }
        chunk.left = std::int64_t(chunk.info.start_x) - picture.window.min.x;
        chunk.top = std::int64_t(chunk.info.start_y) - picture.window.min.y;
        chunks.push_back(chunk);
    }
    return chunks;
}

// The full-resolution level of a tiled part; mipmaps and ripmaps below it are not read.
Chunks tile_chunks(Context const& context, Picture const& picture)
{
    std::int32_t tile_width = 0, tile_height = 0;
    if (auto result = context.lib().exr_get_tile_sizes(context.get(), 0, 0, 0, &tile_width, &tile_height);
        result != EXR_ERR_SUCCESS || tile_width <= 0 || tile_height <= 0) {
        return std::unexpected(context.error(result, creating_decoder));
    }
    std::int64_t across = (std::int64_t(picture.width) + tile_width - 1) / tile_width;
    std::int64_t down = (std::int64_t(picture.height) + tile_height - 1) / tile_height;
    std::vector<PlacedChunk> chunks;
    for (std::int64_t ty = 0; ty < down; ++ty) {
        for (std::int64_t tx = 0; tx < across; ++tx) {
            PlacedChunk chunk{{}, tx * tile_width, ty * tile_height};
            if (auto result = context.lib().exr_read_tile_chunk_info(context.get(), 0, int(tx), int(ty), 0, 0, &chunk.info);
                result != EXR_ERR_SUCCESS) {
                return std::unexpected(context.error(result, decoding_image));
            }
            chunks.push_back(chunk);
        }
    }
    return chunks;
}

}  // namespace

util::Result<ImageFrame> decode_openexr(std::span<std::uint8_t const> bytes)
{
    auto libraries = image_libraries();
    ORLITH_TRY(libraries);
    Stream stream{bytes, {}};
    Context context(**libraries, stream);
    if (context.started() != EXR_ERR_SUCCESS) {
        return std::unexpected(context.error(context.started(), creating_decoder));
    }
    auto picture = read_picture(context);
    ORLITH_TRY(picture);
    exr_storage_t storage{};
    context.lib().exr_get_storage(context.get(), 0, &storage);
    // Every chunk is found in the file before the frame is allocated, so a header that claims more
    // than the file holds allocates nothing.
    auto chunks = storage == EXR_STORAGE_TILED ? tile_chunks(context, *picture) : scanline_chunks(context, *picture);
    ORLITH_TRY(chunks);
    auto frame = new_frame(picture->width, picture->height);
    ORLITH_TRY(frame);
    for (auto const& chunk : *chunks) {
        if (auto decoded = decode_chunk(context, *picture, chunk, *frame); !decoded) {
            return std::unexpected(std::move(decoded.error()));
        }
    }
    return std::move(*frame);
}

}  // namespace vorn
