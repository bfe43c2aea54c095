// The plain string element's phases.

#include "vorn/elements/text.h"

namespace vorn {

// Carries a plain string through the frame with a text layout as its state. Each request makes a
// fresh layout, prepaint gives it its bounds and paint draws it, in that order, since each phase
// needs what the one before stored.
std::pair<LayoutId, TextElement::LayoutState> TextElement::request_layout(GlobalElementId const*, Window& window,
                                                                          App& app)
{
    TextLayout layout;
    LayoutId id = layout.layout(text_, std::nullopt, window, app);
    return {id, std::move(layout)};
}

TextElement::PaintState TextElement::prepaint(GlobalElementId const*, Bounds<Pixels> bounds, LayoutState& layout,
                                              Window&, App&)
{
    // The string only names the element in the fatal message.
    layout.prepaint(bounds, text_.view());
    return {};
}

void TextElement::paint(GlobalElementId const*, Bounds<Pixels>, LayoutState& layout, PaintState&, Window& window,
                        App& app)
{
    layout.paint(text_.view(), window, app);
}

}  // namespace vorn
