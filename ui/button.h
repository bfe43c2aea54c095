#pragma once

// The kit's text button: a labelled, focusable control in four colour variants and five sizes,
// with optional leading and trailing elements, a toggled look for segmented choices, and disabled
// and loading states. Rebuilt by its owner every frame; its tab stop lives in keyed state under
// its id.

#include <cstdint>
#include <optional>

#include "theme/palette.h"
#include "ui/control_size.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/base/focus.h"
#include "vorn/elements/div.h"

namespace ui::button {

enum class ButtonVariant : std::uint8_t { Secondary, Primary, Ghost, Danger };
// The surface the button sits on, which its backgrounds follow.
enum class ButtonBackdrop : std::uint8_t { Own, Panel, Clear, Track };
// The label's colour.
enum class ButtonTone : std::uint8_t { Own, Muted, Strong };

// One state's colours; a transparent colour where the button draws none.
struct StateColours {
    vorn::Hsla background;
    vorn::Hsla border;
    vorn::Hsla text;
    friend bool operator==(StateColours const&, StateColours const&) = default;
};

struct ButtonColours {
    StateColours rest;
    StateColours hover;
    StateColours pressed;
};

// The colours of a button in `palette`: the variant's, then the tone, then the toggled state or
// the backdrop, then the inactive (disabled or loading) state, which leaves only the rest colours.
// `light` says whether `palette` is the light one.
ButtonColours button_colours(ButtonVariant variant, ButtonTone tone, ButtonBackdrop backdrop, std::optional<bool> toggled,
                             bool inactive, theme::Palette const& palette, bool light);

struct Button {
    Button(vorn::ElementId id, util::SharedString label) : id(std::move(id)), label(std::move(label)) {}

    std::optional<vorn::FocusHandle> focus;
    std::optional<press::ClickHandler> on_click;
    std::optional<vorn::AnyElement> leading;
    std::optional<vorn::AnyElement> trailing;
    std::optional<util::SharedString> accessible_label;
    // Read after the label by assistive technology: what the button acts on, when the screen
    // says it beside the button rather than in it.
    std::optional<util::SharedString> description;
    vorn::ElementId id;
    util::SharedString label;
    ControlSize size = ControlSize::Medium;
    ButtonVariant variant = ButtonVariant::Secondary;
    ButtonBackdrop backdrop = ButtonBackdrop::Own;
    ButtonTone tone = ButtonTone::Own;
    // The palette: dark when true, light when false, the theme's when absent.
    std::optional<bool> dark;
    std::optional<bool> toggled;
    bool full_width = false;
    bool disabled = false;
    bool loading = false;
    bool pill = false;

    // Focus from the screen's own handle instead of the button's tab stop.
    Button track_focus(vorn::FocusHandle const& handle) &&
    {
        focus = handle;
        return std::move(*this);
    }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;
};

}  // namespace ui::button
