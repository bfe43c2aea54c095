#pragma once

// A full-page error in place of content that cannot be shown: a title and a message centred on
// the page background, and below them a row of whatever the owner adds (buttons, disclosures).

#include <vector>

#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::error_screen {

struct ErrorScreen {
    ErrorScreen(vorn::ElementId id, util::SharedString title, util::SharedString message)
        : id(std::move(id)), title(std::move(title)), message(std::move(message))
    {
    }

    std::vector<vorn::AnyElement> children;
    vorn::ElementId id;
    util::SharedString title;
    util::SharedString message;
    // Announce the content to assistive technology as an alert.
    bool alert = false;

    template <typename E>
    ErrorScreen child(E element) &&
    {
        children.push_back(vorn::into_any_element(std::move(element)));
        return std::move(*this);
    }
    template <typename E>
    ErrorScreen child(std::optional<E> element) &&
    {
        if (element) {
            children.push_back(vorn::into_any_element(std::move(*element)));
        }
        return std::move(*this);
    }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::error_screen
