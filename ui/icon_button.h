#pragma once

// The kit's square button of one icon and no text, and its colour rules.

#include <cstdint>
#include <optional>

#include "theme/palette.h"
#include "ui/control_size.h"
#include "ui/icon/icon_name.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/elements/div.h"

namespace ui::icon_button {

enum class IconButtonTone : std::uint8_t { Plain, Muted, Raised };
// The background a button that is not primary shows under the pointer.
enum class HoverFill : std::uint8_t { Standard, Soft, None };

// The colours of one icon button; absent where the style is not set at all.
struct IconButtonColours {
    std::optional<vorn::Hsla> rest;
    vorn::Hsla icon;
    std::optional<vorn::Hsla> icon_hover;
    std::optional<vorn::Hsla> hover;
    std::optional<vorn::Hsla> pressed;
    bool raised_shadows = false;
    friend bool operator==(IconButtonColours const&, IconButtonColours const&) = default;
};

struct IconButton {
    IconButton(vorn::ElementId id, util::SharedString label, icon::IconName icon) : label(std::move(label)), id(std::move(id)), icon(icon) {}

    std::optional<press::ClickHandler> on_click;
    std::optional<util::SharedString> tooltip;
    util::SharedString label;
    // Read after the label by assistive technology: what the button acts on, where a row of
    // alike buttons each act on their own row.
    std::optional<util::SharedString> description;
    vorn::ElementId id;
    float icon_size = 0.875f;
    icon::IconName icon;
    ControlSize size = ControlSize::Small;
    IconButtonTone tone = IconButtonTone::Plain;
    HoverFill hover_fill = HoverFill::Standard;
    std::optional<bool> toggled;
    std::optional<bool> expanded;
    std::optional<bool> disclosure;
    bool dark = false;
    bool primary = false;
    bool circular = false;
    bool disabled = false;

    // The first rule that matches decides the colours.
    IconButtonColours colours(theme::Palette const& palette, bool light) const;

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::icon_button
