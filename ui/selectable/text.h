#pragma once

// A read-only styled text that takes part in the selection of the innermost selectable region
// around it: it registers its layout with the region each frame and paints the region's selection
// between its run backgrounds and its glyphs. Links are byte ranges given by the owner; a link is
// followed by a press and release that stay within 3 px of each other, so a drag that selects
// text never follows one, and each is a link node of the accessibility tree.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/selectable/region.h"
#include "vorn/elements/styled_text.h"
#include "vorn/input/hitbox.h"

namespace ui::selectable::text {

struct Links {
    // One byte range [start, end) per link; a link's index is its place here.
    std::vector<vorn::TextRange> ranges;
    // Where the framework keeps the pointer's state for these links.
    vorn::ElementId id;
    std::shared_ptr<std::function<void(std::size_t, vorn::Window&, vorn::App&)>> on_click;
    std::shared_ptr<std::function<void(std::optional<std::size_t>, vorn::Window&, vorn::App&)>> on_hover;
};

// Kept under the links' id from frame to frame, shared with the frame's listeners.
struct Pointing {
    std::optional<std::size_t> hovered;
    std::optional<std::size_t> pressed;
    vorn::Point<vorn::Pixels> pressed_at;
};

struct Prepainted {
    std::optional<SharedRegion> region;
    std::size_t index = 0;
    vorn::Hitbox hitbox;
};

// Fetches the links' pointer state and registers the hover, press and release listeners.
void follow_links(vorn::GlobalElementId const& id, Links const& links, vorn::TextLayout const& layout,
                  vorn::Hitbox const& hitbox, vorn::Window& window);

class SelectableText {
public:
    using LayoutState = vorn::StyledText::LayoutState;
    using PaintState = Prepainted;

    explicit SelectableText(vorn::StyledText text, std::optional<Links> links = std::nullopt)
        : text_(std::move(text)), links_(std::move(links))
    {
    }

    std::optional<vorn::ElementId> id() const { return links_ ? std::optional(links_->id) : std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, vorn::Window& window,
                        vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState& state,
               vorn::Window& window, vorn::App& app);

private:
    vorn::StyledText text_;
    std::optional<Links> links_;
};

// The rectangles of the region's selection inside registered text `k`, in window coordinates.
std::vector<vorn::Bounds<vorn::Pixels>> highlight(Region const& region, std::size_t k);

}  // namespace ui::selectable::text
