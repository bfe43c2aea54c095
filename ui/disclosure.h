#pragma once

// A focusable row, a chevron and a label, that shows or hides a block of content under it.
// Whether it is open is the owner's: a click only calls the owner's toggle handler.

#include <optional>
#include <vector>

#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::disclosure {

struct Disclosure {
    Disclosure(vorn::ElementId id, util::SharedString label) : id(std::move(id)), label(std::move(label)) {}

    std::vector<vorn::AnyElement> content;
    vorn::ElementId id;
    util::SharedString label;
    std::optional<press::ClickHandler> on_toggle;
    bool open = false;
    bool centered = false;

    template <typename E>
    Disclosure child(E element) &&
    {
        content.push_back(vorn::into_any_element(std::move(element)));
        return std::move(*this);
    }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::disclosure
