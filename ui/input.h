#pragma once

// The visible frame of a text field: background, 1 px border, rounded corners, the field's focus,
// read-only, disabled and error looks, and an optional trailing element. A press anywhere on the
// frame focuses the field. Rebuilt by its owner every render.

#include <cstdint>
#include <optional>

#include "ui/control_size.h"
#include "ui/text_field/text_field.h"
#include "vorn/app/context.h"

namespace ui::input {

enum class InputBackground : std::uint8_t { Surface, Raised, Transparent };

struct Input {
    explicit Input(vorn::Entity<text_field::TextField> field) : field(std::move(field)) {}

    vorn::Entity<text_field::TextField> field;
    std::optional<vorn::AnyElement> trailing;
    ControlSize size = ControlSize::Medium;
    InputBackground background = InputBackground::Surface;
    bool invalid = false;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::input
