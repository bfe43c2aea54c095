// The application's own top-level X windows.

#include "vorn_linux/own_windows.h"

namespace vorn_linux {

std::optional<vorn::AnyWindowHandle> OwnWindows::handle_of(std::uint32_t window) const
{
    auto found = windows_.find(window);
    if (found == windows_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::uint32_t> OwnWindows::ids() const
{
    std::vector<std::uint32_t> ids;
    // The map is sorted by window number, so the ids come in ascending order, which says nothing
    // about stacking.
    for (auto const& [window, handle] : windows_) {
        ids.push_back(window);
    }
    return ids;
}

std::vector<std::uint32_t> OwnWindows::front_to_back(std::span<std::uint32_t const> bottom_to_top) const
{
    std::vector<std::uint32_t> ordered;
    // Walks the list backwards while filtering it: with 3 and 7 ours, {3, 5, 7} gives {7, 3}. Own
    // windows absent from the input are absent from the result.
    for (auto it = bottom_to_top.rbegin(); it != bottom_to_top.rend(); ++it) {
        if (contains(*it)) {
            ordered.push_back(*it);
        }
    }
    return ordered;
}

}  // namespace vorn_linux
