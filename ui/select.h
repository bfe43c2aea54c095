#pragma once

// The trigger of a choice list: a full-width focusable box showing the current choice and a
// chevron. The owner opens its own menu from the click and says while it is open.

#include <optional>

#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::select {

struct Select {
    Select(vorn::ElementId id, util::SharedString label, util::SharedString value)
        : id(std::move(id)), label(std::move(label)), value(std::move(value))
    {
    }

    vorn::ElementId id;
    // What is being chosen; only read out by assistive technology, before the value.
    util::SharedString label;
    util::SharedString value;
    std::optional<press::ClickHandler> on_click;
    std::optional<vorn::AnyElement> accessory;
    bool open = false;
    bool pill = false;
    bool muted = false;
    bool disabled = false;

    // "Font: Serif".
    util::SharedString accessible_label() const;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::select
