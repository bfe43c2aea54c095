#pragma once

// Text whose ranges react to the pointer: clickable byte ranges (with the pointing hand over
// them), a listener told the byte under the pointer when it changes, and a tooltip built from
// the byte under the pointer. Links are built on it.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "vorn/base/callback.h"
#include "vorn/element/view.h"
#include "vorn/elements/styled_text.h"
#include "vorn/elements/tooltip.h"
#include "vorn/input/events.h"
#include "vorn/input/hitbox.h"

namespace vorn {

struct InteractiveTextClickEvent {
    std::size_t mouse_down_index = 0;
    std::size_t mouse_up_index = 0;
};

// Kept by the window under the element's id; shared cells, so listeners can hold them.
struct InteractiveTextState {
    // Where the pending press started; none when no press is pending.
    std::shared_ptr<std::optional<std::size_t>> mouse_down_index = std::make_shared<std::optional<std::size_t>>();
    std::shared_ptr<std::optional<std::size_t>> hovered_index = std::make_shared<std::optional<std::size_t>>();
    ActiveTooltipCell active_tooltip = std::make_shared<ActiveTooltip>();
    std::shared_ptr<bool> long_press_tooltip = std::make_shared<bool>(false);
};

class InteractiveText {
public:
    using LayoutState = StyledText::LayoutState;
    using PaintState = Hitbox;
    // Called with the position in the list of each clicked range.
    using ClickListener = Callback<void(std::size_t range_index, Window&, App&)>;
    using HoverListener = Callback<void(std::optional<std::size_t> index, MouseMoveEvent const&, Window&, App&)>;
    using TooltipBuilder = std::shared_ptr<Callback<std::optional<AnyView>(std::size_t index, Window&, App&)>>;

    InteractiveText(ElementId id, StyledText text);

    // A click fires every range (in list order) that holds both the press and the release.
    InteractiveText on_click(std::vector<TextRange> ranges, ClickListener listener) &&;
    InteractiveText on_hover(HoverListener listener) &&;
    InteractiveText tooltip(TooltipBuilder builder) &&;

    std::optional<ElementId> id() const { return element_id_; }
    std::optional<A11yRole> a11y_role() const { return std::nullopt; }
    void write_a11y_info(A11yNode& node) const;
    std::pair<LayoutId, LayoutState> request_layout(GlobalElementId const*, Window& window, App& app);
    PaintState prepaint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, Window& window, App& app);
    void paint(GlobalElementId const* id, Bounds<Pixels> bounds, LayoutState& state, PaintState& hitbox,
               Window& window, App& app);

private:
    using RangesClickListener = Callback<void(std::vector<TextRange> const&, InteractiveTextClickEvent, Window&, App&)>;

    void paint_click_listeners(InteractiveTextState const& state, Hitbox const& hitbox, Window& window);
    void paint_hover_listener(InteractiveTextState const& state, Hitbox const& hitbox, Window& window);
    void paint_tooltip(InteractiveTextState const& state, Bounds<Pixels> bounds, Hitbox const& hitbox, Window& window);

    ElementId element_id_;
    StyledText text_;
    std::optional<RangesClickListener> click_listener_;
    std::optional<HoverListener> hover_listener_;
    TooltipBuilder tooltip_builder_;
    std::optional<TooltipId> tooltip_id_;
    std::vector<TextRange> clickable_ranges_;
};

}  // namespace vorn
