// Packing rectangles into a texture on shelves.

#include "vorn/scene/shelf_allocator.h"

#include <algorithm>

namespace vorn {

std::int32_t ShelfAllocator::used_height() const
{
    return shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
}

std::optional<ShelfAllocator::Allocation> ShelfAllocator::place(std::size_t index, std::int32_t width)
{
    Shelf& shelf = shelves_[index];
    for (std::size_t i = 0; i < shelf.free.size(); ++i) {
        Span& span = shelf.free[i];
        if (span.width < width) {
            continue;
        }
        Span taken{span.x, width};
        span.x += width;
        span.width -= width;
        if (span.width == 0) {
            shelf.free.erase(shelf.free.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ++shelf.items;
        std::uint32_t id = next_id_++;
        live_.push_back({id, index, taken});
        return Allocation{id, {DevicePixels(taken.x), DevicePixels(shelf.y)}};
    }
    return std::nullopt;
}

std::optional<ShelfAllocator::Allocation> ShelfAllocator::allocate(Size<DevicePixels> size)
{
    std::int32_t w = size.width.value;
    std::int32_t h = size.height.value;
    if (w <= 0 || h <= 0 || w > size_.width.value || h > size_.height.value) {
        return std::nullopt;
    }
    // The shelf that wastes the least height among those with room.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < shelves_.size(); ++i) {
        Shelf const& s = shelves_[i];
        if (s.height < h || (best && shelves_[*best].height <= s.height)) {
            continue;
        }
        bool fits = std::any_of(s.free.begin(), s.free.end(), [&](Span const& span) { return span.width >= w; });
        if (fits) {
            best = i;
        }
    }
    // A much taller shelf wastes too much; open a new one when there is height left.
    bool wasteful = best && shelves_[*best].height > h + h / 2 + 2;
    if (best && !(wasteful && used_height() + h <= size_.height.value)) {
        return place(*best, w);
    }
    if (used_height() + h > size_.height.value) {
        return std::nullopt;
    }
    shelves_.push_back({used_height(), h, {{0, size_.width.value}}, 0});
    return place(shelves_.size() - 1, w);
}

void ShelfAllocator::deallocate(std::uint32_t id)
{
    auto it = std::find_if(live_.begin(), live_.end(), [&](Live const& l) { return l.id == id; });
    if (it == live_.end()) {
        return;
    }
    Live live = *it;
    live_.erase(it);
    Shelf& shelf = shelves_[live.shelf];
    --shelf.items;
    auto pos = std::lower_bound(shelf.free.begin(), shelf.free.end(), live.span.x,
                                [](Span const& s, std::int32_t x) { return s.x < x; });
    pos = shelf.free.insert(pos, live.span);
    // Merge with the neighbours so freed room can take wider items again.
    if (pos + 1 != shelf.free.end() && pos->x + pos->width == (pos + 1)->x) {
        pos->width += (pos + 1)->width;
        shelf.free.erase(pos + 1);
    }
    if (pos != shelf.free.begin() && (pos - 1)->x + (pos - 1)->width == pos->x) {
        (pos - 1)->width += pos->width;
        shelf.free.erase(pos);
    }
    // Empty shelves at the top of the stack give their rows back for shelves of any height.
    while (!shelves_.empty() && shelves_.back().items == 0) {
        shelves_.pop_back();
    }
}

}  // namespace vorn
