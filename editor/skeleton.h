#pragma once

// What the writing view shows where the editor will be while a page loads: a title bar and six
// paragraphs of pulsing bars in the same manuscript column, so that the page does not jump when
// its text arrives.

#include <optional>
#include <utility>

#include "vorn/element/element.h"

namespace editor::skeleton {

class DocumentSkeleton {
public:
    struct LayoutState {};
    using PaintState = std::optional<vorn::AnyElement>;

    // The page title's size in rems and its line-height factor, so the title bar is as tall as
    // the title it stands for.
    DocumentSkeleton(float title_size_rems, float title_line_height) : title_size_(title_size_rems), title_line_(title_line_height) {}

    std::optional<vorn::ElementId> id() const { return std::nullopt; }
    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window,
                                                          vorn::App& app);
    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&,
                        vorn::Window& window, vorn::App& app);
    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState& tree,
               vorn::Window& window, vorn::App& app);

private:
    float title_size_;
    float title_line_;
};

}  // namespace editor::skeleton
