#pragma once

// Plain strings as elements: a label is a string among an element's children. It takes the
// window's current text style and keeps nothing beyond one frame.

#include <string_view>

#include "util/shared_string.h"
#include "vorn/element/into_element.h"
#include "vorn/elements/text_layout.h"

namespace vorn {

class TextElement {
public:
    using LayoutState = TextLayout;
    struct PaintState {};

    explicit TextElement(SharedString text) : text_(std::move(text)) {}

    std::optional<ElementId> id() const { return std::nullopt; }
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState& layout, Window&, App&);
    void paint(GlobalElementId const*, Bounds<Pixels>, LayoutState& layout, PaintState&, Window& window, App& app);

private:
    SharedString text_;
};

template <>
struct ElementConversion<SharedString> {
    static AnyElement into_any(SharedString text) { return AnyElement::make(TextElement(std::move(text))); }
};

template <>
struct ElementConversion<std::string_view> {
    static AnyElement into_any(std::string_view text) { return AnyElement::make(TextElement(SharedString(text))); }
};

template <>
struct ElementConversion<char const*> {
    static AnyElement into_any(char const* text)
    {
        return AnyElement::make(TextElement(SharedString(std::string_view(text))));
    }
};

}  // namespace vorn
