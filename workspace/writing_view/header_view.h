#pragma once

#include <functional>

#include "vorn/app/app.h"
#include "vorn/element/element.h"

namespace vorn {
class Window;
}

// The band above the page as a view of its own, drawn at a place of the band's size. What it shows
// changes while the writer types: a word count whose label takes another width moves the save
// status and the breadcrumb beside it, and laid out as part of the writing view each would draw
// the window again from its root. Laid out apart, only the band is drawn again.
namespace workspace::writing_view::header_view {

class HeaderView {
public:
    // `band` builds the band as the writing view shows it now.
    explicit HeaderView(std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> band) : band_(std::move(band)) {}

    // What the band shows moved within its place: it is laid out again, alone.
    void lay_out_again(vorn::Context<HeaderView>& cx) { cx.notify(); }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<HeaderView>& cx) { return band_(window, cx); }

private:
    std::function<vorn::AnyElement(vorn::Window&, vorn::App&)> band_;
};

// The band drawn as its own view across the column, at the band's height.
vorn::AnyElement placed(vorn::Entity<HeaderView> const& view);

}  // namespace workspace::writing_view::header_view
