// The visible frame of a text field.

#include "ui/input.h"

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_editing/palette.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "vorn/window_input/window_input.h"

namespace ui::input {

namespace {

// Draws the box around a text field, choosing its look from the field's own state and the options
// set by the owner. render reads the field, settles one background and one border colour, takes
// its measures from frame_metrics, and then adds the field and the optional trailing element in
// that order. Background and border are decided separately, each by its own order of precedence.
// The trailing element is moved out, so an Input is rendered once and then discarded.
struct FrameMetrics {
    float min_height;
    float padding;
    float radius;
};

// The values are in rems, in the order minimum height, horizontal padding, corner radius. Medium
// at 16 pixels to the rem is at least 32 pixels high, with 8 pixels of padding and a 12 pixel
// radius.
FrameMetrics frame_metrics(ControlSize size)
{
    switch (size) {
    case ControlSize::Tiny: return {1.5f, 0.375f, 0.375f};
    case ControlSize::Small: return {1.75f, 0.375f, 0.5f};
    case ControlSize::Medium: return {2.0f, 0.5f, 0.75f};
    case ControlSize::Large: return {2.25f, 0.75f, 0.75f};
    case ControlSize::Huge: return {2.75f, 0.75f, 0.75f};
    }
    // A value that no case names gets the Medium measures; keep the two lines equal.
    return {2.0f, 0.5f, 0.75f};
}

}  // namespace

vorn::AnyElement Input::render(vorn::Window& window, vorn::App& app) &&
{
    text_field::TextField const& f = field.read(app);
    // The palette follows the field's appearance, so the frame and the text inside it agree even
    // where the field differs from the rest of the window.
    theme::Palette const& palette = text_editing::palette_of(f.appearance, app);
    bool const disabled = f.disabled();
    // The window may have no input object, in which case the frame counts as unfocused.
    bool const focus_within = window.input() != nullptr && window.input()->within_focused(f.focus_handle.id(), app);

    // This local hides the member of the same name, hence `this->background` below. It stays empty
    // for a Transparent frame, and then no background is set.
    std::optional<vorn::Hsla> background;
    // Read-only comes before disabled here, while the border below looks at disabled alone: a
    // field that is both gets the sunken background with the disabled border.
    if (f.read_only) {
        background = palette.*roles::surface_sunken;
    } else if (disabled) {
        background = palette.*roles::fill_disabled;
    } else if (this->background == InputBackground::Surface) {
        background = palette.*roles::surface;
    } else if (this->background == InputBackground::Raised) {
        background = palette.*roles::surface_raised;
    }
    FrameMetrics const m = frame_metrics(size);
    vorn::Div frame = vorn::div()
                          .flex()
                          .flex_row()
                          .items_center()
                          .gap(vorn::rems(0.5f))
                          .w_full()
                          .min_h(vorn::rems(m.min_height))
                          .p_x(vorn::rems(m.padding))
                          .rounded(vorn::rems(m.radius))
                          .border_1();
    if (background) {
        frame = std::move(frame).bg(*background);
    }
    // The order matters: an invalid field keeps its error border while it has the focus, and a
    // disabled one shows neither error nor focus.
    if (disabled) {
        frame = std::move(frame).border_color(palette.*roles::border_disabled);
    } else if (invalid) {
        frame = std::move(frame).border_color(palette.*roles::border_error);
    } else if (focus_within) {
        frame = std::move(frame).border_color(palette.*roles::focus_ring);
    } else {
        // Only the resting border reacts to the pointer, so hovering never hides the error or
        // focus colour.
        vorn::Hsla const hover = palette.*roles::text_faint;
        frame = std::move(frame).border_color(palette.*roles::border).hover([&](vorn::StyleRefinement s) {
            s.border_color = hover;
            return s;
        });
    }
    // The handler keeps its own copy of the focus handle, because it runs on a later press, when
    // the reference `f` from this render is gone.
    if (!disabled) {
        frame = std::move(frame).on_mouse_down(
            vorn::MouseButton::left(),
            [handle = f.focus_handle](vorn::MouseDownEvent const&, vorn::Window& window, vorn::App& app) {
                window.input()->focus(handle, app);
            });
    }
    frame = std::move(frame).child(vorn::AnyView(field));
    // The wrapper stops a left press from propagating, so that using a trailing control does not
    // also move the focus into the field. Its text colour serves as the default for what it holds.
    if (trailing) {
        frame = std::move(frame).child(
            vorn::div()
                .flex()
                .flex_none()
                .items_center()
                .justify_center()
                .text_color(palette.*(disabled ? roles::text_disabled : roles::text_muted))
                .on_mouse_down(vorn::MouseButton::left(),
                               [](vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); })
                .child(std::move(*trailing)));
    }
    return vorn::into_any_element(std::move(frame));
}

}  // namespace ui::input
