#pragma once

// The gallery's section of the kit's controls: text buttons in every variant, size and state,
// icon, tool and window-chrome buttons, switches, check marks, link text, a disclosure, selects,
// a tooltip, a title-bar strip, an error screen, and every icon at 14 pixels. Presses land in a
// status line, so that what a click or a key did can be seen and read back.

#include <memory>
#include <string>
#include <vector>

#include "ui/title_bar.h"
#include "ui/tooltip.h"
#include "vorn/app/context.h"
#include "vorn/base/focus.h"
#include "vorn/elements/div.h"

namespace gallery {

class ControlsSection {
public:
    vorn::Div render(vorn::Window& window, vorn::Context<ControlsSection>& cx);

    // The label of the button pressed last, and how many presses there were.
    std::string const& last_pressed() const { return last_pressed_; }
    int presses() const { return presses_; }
    bool switch_on() const { return switch_on_; }
    bool checked() const { return checked_; }
    bool details_open() const { return details_open_; }
    std::string_view font() const;

    struct TabStop {
        vorn::ElementId id;
        vorn::FocusHandle handle;
    };
    // The section's controls that Tab reaches, in the order they were painted in the latest frame.
    std::vector<TabStop> const& tab_order() const { return tab_order_; }
    // Where the title-bar strip was last drawn.
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> const& title_strip() const { return title_strip_; }

private:
    std::string last_pressed_;
    int presses_ = 0;
    bool switch_on_ = true;
    bool checked_ = true;
    bool details_open_ = false;
    bool week_ = false;
    std::size_t font_ = 0;
    std::vector<TabStop> tab_order_;
    std::optional<vorn::Entity<ui::title_bar::TitleBarStrip>> strip_;
    std::optional<vorn::Entity<ui::tooltip::Tooltip>> tooltip_;
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> title_strip_ = std::make_shared<vorn::Bounds<vorn::Pixels>>();
};

}  // namespace gallery
