// The instance buffer pool.

#include "vorn_linux/gpu/instance_buffer_pool.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace vorn_linux {
namespace {

struct Counting {
    int made = 0;
    std::vector<std::size_t> sizes;
};

std::shared_ptr<InstanceBufferPool> pool(Counting& c)
{
    return std::make_shared<InstanceBufferPool>([&c](std::size_t size) {
        ++c.made;
        c.sizes.push_back(size);
        return make_memory_instance_buffer(size);
    });
}

std::vector<std::byte> bytes(std::size_t n) { return std::vector<std::byte>(n, std::byte{1}); }

TEST(InstanceBufferPool, ReusesTheBufferOfTheLastFrame)
{
    Counting c;
    auto p = pool(c);
    {
        InstanceBufferWriter frame(p);
        EXPECT_EQ(frame.capacity(), InstanceBufferPool::initial_size);
        p->release(frame.finish());  // the GPU completed the frame
    }
    InstanceBufferWriter next(p);
    EXPECT_EQ(c.made, 1);
}

TEST(InstanceBufferPool, ArraysStartAtMultiplesOf256)
{
    Counting c;
    auto p = pool(c);
    InstanceBufferWriter frame(p);
    auto quads = frame.write(bytes(1600));  // 10 quads
    auto shadows = frame.write(bytes(112));
    auto empty = frame.write(bytes(0));
    ASSERT_TRUE(quads && shadows && empty);
    EXPECT_EQ(quads->offset, 0u);
    EXPECT_EQ(shadows->offset, 1792u);
    EXPECT_EQ(empty->offset, 2048u);
}

TEST(InstanceBufferPool, GrowsToTheNextPowerOfTwoAndDropsOldBuffers)
{
    Counting c;
    auto p = pool(c);
    auto stale = std::make_unique<InstanceBufferWriter>(p);  // a frame still on the GPU
    InstanceBufferWriter frame(p);
    frame.write(bytes(100)).value();
    auto quads = frame.write(bytes(3'000'000));
    ASSERT_TRUE(quads);
    EXPECT_EQ(quads->offset, 0u);
    EXPECT_EQ(quads->buffer->size(), 4'194'304u);
    EXPECT_EQ(p->buffer_size(), 4'194'304u);

    // The old-size buffer that completes later is released, not pooled.
    p->release(stale->finish());
    EXPECT_EQ(p->idle_count(), 0u);
    p->release(frame.finish());
    EXPECT_EQ(p->idle_count(), 1u);
}

TEST(InstanceBufferPool, TheTwoLimits)
{
    Counting c;
    auto p = pool(c);
    InstanceBufferWriter frame(p);
    auto huge = frame.write(bytes(300'000'000));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().message(), "instance buffer needs 300000000 bytes, above the maximum of 268435456");

    // Fill a maximal buffer, then one more array cannot be placed anywhere.
    auto big = frame.write(bytes(200'000'000));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->buffer->size(), 268'435'456u);
    auto more = frame.write(bytes(100'000'000));
    ASSERT_FALSE(more);
    EXPECT_EQ(more.error().message(), "frame instance data exceeds the 268435456-byte maximum");
}

// Small arrays and large ones (which are streamed in blocks of 64 bytes) land byte for byte, their
// tails past the last whole block too, beside the array before them.
TEST(InstanceBufferPool, ArraysOfEverySizeLandWhole)
{
    Counting c;
    auto p = pool(c);
    InstanceBufferWriter frame(p);
    for (std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{262'143}, std::size_t{262'144},
                             std::size_t{262'144 + 37}, std::size_t{1'000'003}}) {
        std::vector<std::byte> array(size);
        for (std::size_t i = 0; i < size; ++i) {
            array[i] = static_cast<std::byte>((i * 131 + size) % 251);
        }
        auto before = frame.write(bytes(3));
        auto written = frame.write(array);
        ASSERT_TRUE(before && written);
        ASSERT_EQ(written->length, size);
        std::byte const* landed = written->buffer->contents() + written->offset;
        EXPECT_TRUE(std::equal(array.begin(), array.end(), landed)) << size << " bytes";
        EXPECT_EQ(before->buffer->contents()[before->offset + 2], std::byte{1}) << size << " bytes";
    }
}

}  // namespace
}  // namespace vorn_linux
