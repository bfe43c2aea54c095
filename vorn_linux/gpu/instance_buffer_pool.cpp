// The pool of instance buffers the renderers share.

#include "vorn_linux/gpu/instance_buffer_pool.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "util/log.h"

namespace vorn_linux {

namespace {

class MemoryBuffer final : public InstanceBuffer {
public:
    explicit MemoryBuffer(std::size_t size) : bytes_(new std::byte[size]), size_(size) {}
    std::byte* contents() override { return bytes_.get(); }
    std::size_t size() const override { return size_; }

private:
    std::unique_ptr<std::byte[]> bytes_;
    std::size_t size_;
};

// A frame's instance arrays are written once and read next by the GPU, not by this core: a large
// array goes out with streaming stores, which do not first read each line into the cache the way
// an ordinary copy of this size does, nor push the frame's other data out of it. Starts are
// aligned to `InstanceBufferPool::alignment`, so the destination suits the 16-byte stores.
void copy_instances(std::byte* to, std::span<std::byte const> bytes)
{
#if defined(__SSE2__)
    constexpr std::size_t streamed_from = 256 * 1024;
    if (bytes.size() >= streamed_from) {
        std::size_t const whole = bytes.size() / 64 * 64;
        std::byte const* from = bytes.data();
        for (std::size_t at = 0; at < whole; at += 64) {
            __m128i const a = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at));
            __m128i const b = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 16));
            __m128i const c = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 32));
            __m128i const d = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from + at + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + at), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + at + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + at + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + at + 48), d);
        }
        std::memcpy(to + whole, from + whole, bytes.size() - whole);
        // The GPU is told to read only after this, so the stores must be visible by then.
        _mm_sfence();
        return;
    }
#endif
    std::memcpy(to, bytes.data(), bytes.size());
}

}  // namespace

std::unique_ptr<InstanceBuffer> make_memory_instance_buffer(std::size_t size)
{
    return std::make_unique<MemoryBuffer>(size);
}

std::unique_ptr<InstanceBuffer> InstanceBufferPool::take_locked()
{
    if (!buffers_.empty()) {
        auto buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }
    return factory_(buffer_size_);
}

std::unique_ptr<InstanceBuffer> InstanceBufferPool::acquire()
{
    std::lock_guard lock(mutex_);
    return take_locked();
}

void InstanceBufferPool::release(std::unique_ptr<InstanceBuffer> buffer)
{
    std::lock_guard lock(mutex_);
    if (buffer && buffer->size() == buffer_size_) {
        buffers_.push_back(std::move(buffer));
    }
}

std::size_t InstanceBufferPool::buffer_size() const
{
    std::lock_guard lock(mutex_);
    return buffer_size_;
}

std::size_t InstanceBufferPool::idle_count() const
{
    std::lock_guard lock(mutex_);
    return buffers_.size();
}

InstanceBufferWriter::InstanceBufferWriter(std::shared_ptr<InstanceBufferPool> pool) : pool_(std::move(pool))
{
    current_ = pool_->acquire();
    capacity_ = current_->size();
}

// A frame that is dropped without finishing releases its buffers; none goes back to the pool, since
// the GPU may still read them.
InstanceBufferWriter::~InstanceBufferWriter() = default;

util::Result<void> InstanceBufferWriter::grow(std::size_t needed)
{
    std::lock_guard lock(pool_->mutex_);
    std::size_t size = needed < 2 ? 1 : std::bit_ceil(needed);
    size = std::max(size, pool_->buffer_size_ * 2);
    size = std::min(size, InstanceBufferPool::max_size);
    if (size < needed) {
        return util::fail(fmt::format("instance buffer needs {} bytes, above the maximum of {}", needed,
                                      InstanceBufferPool::max_size));
    }
    if (size <= capacity_) {
        return util::fail(fmt::format("frame instance data exceeds the {}-byte maximum", InstanceBufferPool::max_size));
    }
    if (size != pool_->buffer_size_) {
        util::log::info("vorn_linux::gl_renderer", "increased instance buffer size to {}", size);
        pool_->buffer_size_ = size;
        pool_->buffers_.clear();
    }
    retired_.push_back(std::move(current_));
    current_ = pool_->take_locked();
    capacity_ = current_->size();
    used_ = 0;
    return {};
}

util::Result<InstanceBinding> InstanceBufferWriter::write(std::span<std::byte const> bytes)
{
    std::size_t start = (used_ + InstanceBufferPool::alignment - 1) / InstanceBufferPool::alignment *
                        InstanceBufferPool::alignment;
    if (start + bytes.size() > capacity_) {
        if (auto grown = grow(bytes.size()); !grown) {
            return std::unexpected(std::move(grown.error()));
        }
        start = 0;
    }
    if (!bytes.empty()) {
        copy_instances(current_->contents() + start, bytes);
    }
    used_ = start + bytes.size();
    return InstanceBinding{current_.get(), start, bytes.size()};
}

std::unique_ptr<InstanceBuffer> InstanceBufferWriter::finish()
{
    retired_.clear();
    return std::move(current_);
}

}  // namespace vorn_linux
