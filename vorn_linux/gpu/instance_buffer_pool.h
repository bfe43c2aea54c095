#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "util/error.h"

namespace vorn_linux {

// A GPU buffer the CPU writes instance records into.
class InstanceBuffer {
public:
    virtual ~InstanceBuffer() = default;
    virtual std::byte* contents() = 0;
    virtual std::size_t size() const = 0;
    // The GL buffer name (0 for buffers that live only in memory).
    virtual std::uint32_t handle() const { return 0; }
};

using InstanceBufferFactory = std::function<std::unique_ptr<InstanceBuffer>(std::size_t size)>;

// Recycles instance buffers between frames and windows and grows their size when a frame needs
// more room. A buffer returns to the pool only once the GPU has finished reading it.
class InstanceBufferPool {
public:
    static constexpr std::size_t initial_size = 262'144;
    static constexpr std::size_t max_size = 268'435'456;
    static constexpr std::size_t alignment = 256;

    explicit InstanceBufferPool(InstanceBufferFactory factory) : factory_(std::move(factory)) {}

    // The most recently returned buffer of the current size, or a new one.
    std::unique_ptr<InstanceBuffer> acquire();
    // Called when the GPU is done with a buffer: pooled when it still has the current size.
    void release(std::unique_ptr<InstanceBuffer> buffer);
    std::size_t buffer_size() const;
    std::size_t idle_count() const;

private:
    friend class InstanceBufferWriter;
    std::unique_ptr<InstanceBuffer> take_locked();

    InstanceBufferFactory factory_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<InstanceBuffer>> buffers_;
    std::size_t buffer_size_ = initial_size;
};

// Where one array of a frame went.
struct InstanceBinding {
    InstanceBuffer* buffer = nullptr;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// Places one frame's arrays into a pooled buffer, each at the next multiple of 256 bytes, moving to
// a larger buffer mid-frame when an array does not fit.
class InstanceBufferWriter {
public:
    explicit InstanceBufferWriter(std::shared_ptr<InstanceBufferPool> pool);
    ~InstanceBufferWriter();
    InstanceBufferWriter(InstanceBufferWriter const&) = delete;
    InstanceBufferWriter& operator=(InstanceBufferWriter const&) = delete;

    util::Result<InstanceBinding> write(std::span<std::byte const> bytes);
    template <typename T>
    util::Result<InstanceBinding> write_array(std::span<T const> records)
    {
        return write(std::as_bytes(records));
    }

    // The end of a successfully encoded frame: the buffers the frame outgrew are dropped, and the
    // current one is handed over to be returned to the pool once the GPU has finished with it.
    std::unique_ptr<InstanceBuffer> finish();
    std::size_t used() const { return used_; }
    std::size_t capacity() const { return capacity_; }

private:
    util::Result<void> grow(std::size_t needed);

    std::shared_ptr<InstanceBufferPool> pool_;
    std::unique_ptr<InstanceBuffer> current_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::vector<std::unique_ptr<InstanceBuffer>> retired_;
};

// Buffers in plain memory (tests and CPU-only measuring).
std::unique_ptr<InstanceBuffer> make_memory_instance_buffer(std::size_t size);

}  // namespace vorn_linux
