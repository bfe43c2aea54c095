#pragma once

// The kit's gallery: one window showing each kit component in every state, a section per part of
// the kit, with a switch between the light and the dark appearance. Sections stack in a
// scrolling column; a new part of the kit adds its section in `open`.

#include <memory>
#include <vector>

#include "examples/ui_gallery/menus_section.h"
#include "examples/ui_gallery/motion_section.h"
#include "util/error.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"

namespace gallery {

class Gallery {
public:
    explicit Gallery(std::vector<vorn::AnyView> sections) : sections_(std::move(sections)) {}

    vorn::Div render(vorn::Window& window, vorn::Context<Gallery>& cx);

    // Where the appearance switch was last drawn.
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> const& appearance_switch() const { return appearance_switch_; }

private:
    std::vector<vorn::AnyView> sections_;
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> appearance_switch_ = std::make_shared<vorn::Bounds<vorn::Pixels>>();
};

// The gallery's assets and the theme, once per application.
void prepare(vorn::App& app);

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Gallery> gallery;
    vorn::Entity<MotionSection> motion;
    vorn::Entity<MenusSection> menus;
};

// Opens the gallery's window where `bounds` says on the application's platform.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds);

// The gallery as the root of a window that exists already (tests and benchmarks on the test
// platform).
Opened show_in(vorn::AnyWindowHandle window, vorn::App& app);

}  // namespace gallery
