#pragma once

// A host whose page costs much to draw shows its open popup as a layer of the window: a change
// inside the popup alone (a keystroke in its filter, a hovered row) then draws the popup again
// while the page beneath is copied from the last frame. The popup is placed, drawn, read and
// pressed as `MenuSlot::render` draws it. It must mark no companion targets: a copied page
// records none, so a layer drawn again would list its own twice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/menu_slot.h"

namespace ui::menu_slot {

namespace detail {

vorn::AnyElement open_layer(vorn::AnyView const& view, std::optional<motion::Pose> motion, std::uint64_t generation,
                            Placement const& placement, std::size_t priority);

}  // namespace detail

// The slot's elements as `MenuSlot::render` makes them, the open popup in a layer of its own.
template <typename T>
std::vector<vorn::AnyElement> render_as_layer(MenuSlot<T> const& slot, std::size_t priority, vorn::App& app)
{
    std::vector<vorn::AnyElement> elements =
        detail::render(slot.closing ? &*slot.closing : nullptr, nullptr, std::nullopt, 0, nullptr, priority, app);
    if (slot.open) {
        elements.push_back(detail::open_layer(slot.open->view, slot.open->motion, slot.open->generation, slot.open->placement, priority));
    }
    return elements;
}

}  // namespace ui::menu_slot
