#pragma once

// A form row: a label line with an optional accessory at its right end, the control, an optional
// hint and an optional error line. Rebuilt by its owner every render.

#include <optional>

#include "util/shared_string.h"
#include "vorn/element/element.h"

namespace ui::field {

struct Field {
    Field(util::SharedString label, vorn::AnyElement control) : control(std::move(control)), label(std::move(label)) {}

    std::optional<vorn::AnyElement> accessory;
    vorn::AnyElement control;
    std::optional<util::SharedString> hint;
    std::optional<util::SharedString> error;
    // The label, and the field's element id, so that two fields' error lines do not clash.
    util::SharedString label;
    // Absent follows the theme.
    std::optional<bool> dark;
    bool spacious = false;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::field
