#pragma once

// Where things were drawn, by name. Elements keep no bounds of their own and click handlers run
// outside layout, so an element of interest gets an invisible probe that records its bounds each
// frame; code that runs later (a trigger's click, a submenu placed beside its row) looks them up.

#include <memory>
#include <optional>
#include <unordered_map>

#include "util/shared_string.h"
#include "vorn/element/into_element.h"
#include "vorn/geometry/geometry.h"

namespace ui::anchors {

// A shared handle on one map of names to bounds in window coordinates: clones see each other's
// recordings, registries made apart never do. The map lives while any handle does.
class Anchors {
public:
    Anchors() : map_(std::make_shared<Map>()) {}

    // An invisible child that fills its parent, takes no input and, in the prepaint of every frame
    // it is drawn in or its output is copied into, records the parent's bounds under `name`. A
    // lookup while rendering therefore sees the last frame; a lookup in an event handler sees the
    // frame on screen.
    vorn::AnyElement probe(util::SharedString name) const;

    std::optional<vorn::Bounds<vorn::Pixels>> get(std::string_view name) const;
    // Drops the name, for callers that must not act on bounds of something no longer drawn.
    void forget(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<util::SharedString, vorn::Bounds<vorn::Pixels>, Hash, std::equal_to<>>;
    std::shared_ptr<Map> map_;
};

}  // namespace ui::anchors
