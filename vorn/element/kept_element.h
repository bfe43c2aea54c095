#pragma once

// An element that keeps its last frame's output while its content is the same, even where it
// moved: one row of a long scrolled list, which scrolling moves without changing. The caller
// names the content with a key; the element is built, laid out, prepainted and painted again only
// when the key, its size, the inherited text style or the rem size changed, or when its output
// could not stand for a fresh paint where it now lies (see `KeptElement::prepaint`).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "vorn/base/entity_map.h"
#include "vorn/element/element.h"
#include "vorn/style/style.h"

namespace vorn {

class KeptElement {
public:
    using Build = std::function<AnyElement(Window&, App&)>;

    // The element built and laid out in place this frame; none where the last frame's output is
    // expected to serve.
    struct LayoutState {
        std::optional<AnyElement> element;
        std::unordered_set<EntityId> accessed;
        // The stretch of the frame's accessed element states that the build and its layout read.
        std::size_t first_state = 0;
        std::size_t end_state = 0;
    };
    // The element built this frame; none when the last frame's output was reused.
    struct PaintState {
        std::optional<AnyElement> element;
    };

    // `style` must give the element the size its built element takes: where the last frame's output
    // is expected to serve, the element is laid out with `style` alone.
    KeptElement(ElementId id, std::string key, std::shared_ptr<StyleRefinement const> style, Build build)
        : id_(std::move(id)), key_(std::move(key)), style_(std::move(style)), build_(std::move(build))
    {
    }

    std::optional<ElementId> id() const { return id_; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const* id, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& layout, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels>, LayoutState&, PaintState& paint_state, Window& window, App& app);

private:
    ElementId id_;
    std::string key_;
    std::shared_ptr<StyleRefinement const> style_;
    Build build_;
};

// `build` may run after the caller returned, in the frame's prepaint: it must own what it reads
// or refer only to what outlives the frame. An empty key draws the element afresh every frame,
// under the same element ids as a kept one, so an element can stop being kept for a while
// without losing its element states (its focus, its hover).
AnyElement kept_element(ElementId id, std::string key, std::shared_ptr<StyleRefinement const> style, KeptElement::Build build);

}  // namespace vorn
