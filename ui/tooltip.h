#pragma once

// The kit's tooltip: one line of text in a small rounded bubble that fades in each time the
// framework shows it. The framework decides when; this is what it shows.

#include <functional>

#include "util/shared_string.h"
#include "vorn/element/view.h"
#include "vorn/elements/div.h"

namespace ui::tooltip {

class Tooltip {
public:
    explicit Tooltip(util::SharedString text) : text_(std::move(text)) {}
    vorn::AnyElement render(vorn::Window& window, vorn::Context<Tooltip>& cx);

private:
    util::SharedString text_;
};

// The builder a control hands to its element's `tooltip`: each showing makes a new bubble, so
// the fade plays from its start every time.
std::function<vorn::AnyView(vorn::Window&, vorn::App&)> tooltip(util::SharedString text);

}  // namespace ui::tooltip
