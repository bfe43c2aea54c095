#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "vorn/geometry/geometry.h"

namespace vorn {

// Packs rectangles of exact sizes into one texture on horizontal shelves. A shelf is as tall as the
// first item placed on it; later items go to the shelf that wastes the least height. Freed room on
// a shelf is reused, and a shelf that empties entirely is forgotten so its rows can take any height.
class ShelfAllocator {
public:
    struct Allocation {
        std::uint32_t id;
        Point<DevicePixels> origin;
    };

    explicit ShelfAllocator(Size<DevicePixels> size) : size_(size) {}

    std::optional<Allocation> allocate(Size<DevicePixels> size);
    void deallocate(std::uint32_t id);
    // Adds rows below the shelves; what is placed stays where it is.
    void grow_height(DevicePixels height) { size_.height = std::max(size_.height, height); }
    bool is_empty() const { return live_.empty(); }
    Size<DevicePixels> size() const { return size_; }

private:
    struct Span {
        std::int32_t x;
        std::int32_t width;
    };
    struct Shelf {
        std::int32_t y;
        std::int32_t height;
        std::vector<Span> free;  // sorted by x, never touching
        std::uint32_t items = 0;
    };
    struct Live {
        std::uint32_t id;
        std::size_t shelf;  // index into shelves_
        Span span;
    };

    std::optional<Allocation> place(std::size_t shelf, std::int32_t width);
    std::int32_t used_height() const;

    Size<DevicePixels> size_;
    std::vector<Shelf> shelves_;
    std::vector<Live> live_;
    std::uint32_t next_id_ = 0;
};

}  // namespace vorn
