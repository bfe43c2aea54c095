#pragma once

// The kit's gallery: one window showing each kit component in every state, a section per part of
// the kit, with a switch between the light and the dark appearance. Sections stack in a
// scrolling column; a new part of the kit adds its section in `open`.

#include <memory>
#include <vector>

#include "examples/ui_gallery/controls_section.h"
#include "examples/ui_gallery/menus_section.h"
#include "examples/ui_gallery/motion_section.h"
#include "examples/ui_gallery/text_inputs_section.h"
#include "util/error.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"
#include "vorn/elements/scroll_handle.h"

namespace gallery {

class Gallery {
public:
    Gallery(std::vector<vorn::AnyView> sections, vorn::FocusHandle root) : sections_(std::move(sections)), root_(std::move(root)) {}

    vorn::Div render(vorn::Window& window, vorn::Context<Gallery>& cx);

    // Scrolls the page so that section `index` (in the order they were given) starts at its top.
    void show_section(std::size_t index) { scroll_.scroll_to_item(index, vorn::ScrollAlignment::Top); }

    // Where the appearance switch was last drawn.
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> const& appearance_switch() const { return appearance_switch_; }
    // The window's own focus, held while no control has it, so that Tab reaches the root.
    vorn::FocusHandle const& root_focus() const { return root_; }

private:
    std::vector<vorn::AnyView> sections_;
    vorn::FocusHandle root_;
    vorn::ScrollHandle scroll_;
    std::shared_ptr<vorn::Bounds<vorn::Pixels>> appearance_switch_ = std::make_shared<vorn::Bounds<vorn::Pixels>>();
};

// Registers the actions of the kit the gallery shows; run before the application is made.
void register_actions();

// The gallery's assets, the theme and the kit's key bindings, once per application.
void prepare(vorn::App& app);

struct Opened {
    vorn::AnyWindowHandle window;
    vorn::Entity<Gallery> gallery;
    vorn::Entity<ControlsSection> controls;
    vorn::Entity<MotionSection> motion;
    vorn::Entity<MenusSection> menus;
    vorn::Entity<TextInputsSection> text_inputs;
};

// A plain window of the examples' application where `bounds` says, its root still to be set; the
// gallery and the other small programs open theirs through it.
util::Result<vorn::AnyWindowHandle> open_window(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds);

// Opens the gallery's window where `bounds` says on the application's platform.
util::Result<Opened> open(vorn::App& app, vorn::Bounds<vorn::Pixels> bounds);

// The gallery as the root of a window that exists already (tests and benchmarks on the test
// platform).
Opened show_in(vorn::AnyWindowHandle window, vorn::App& app);

}  // namespace gallery
