#pragma once

// The element that draws an input's text: the field's one line or the area's wrapped rows. Both
// are drawn alike: the selection under the text and the caret over it while focused, all clipped
// to the box, with the input registered as the platform's text input target while it holds the
// focus. How each lays out, scrolls and paints its text is its `Drawing`'s.

#include <concepts>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_editing/content.h"
#include "ui/text_editing/palette.h"
#include "vorn/geometry/background.h"
#include "vorn/window/window.h"
#include "vorn/window_input/entity_input_handler.h"
#include "vorn/window_input/window_input.h"

namespace ui::text_editing::element {

// Where the selection and the caret stand, in window pixels: a caret for a collapsed selection, the
// selection's rectangles otherwise, and neither while the input is not focused.
struct Marks {
    std::vector<vorn::Bounds<vorn::Pixels>> selection;
    std::optional<vorn::Bounds<vorn::Pixels>> caret;
};

// Runs of `base` over the `length` bytes of an input's shown text, the range an input method
// composes underlined.
std::vector<vorn::TextRun> composed_runs(content::Content const& content, vorn::TextRun const& base, std::size_t length);

// What an input's element does that the other's does not: its layout, where its text stands and
// scrolls to before painting (`Frame`, which holds the `marks`), the text's own painting, and what
// it keeps of the painted text for hit testing and the input method.
template <typename D>
concept Drawing = requires(vorn::Entity<typename D::Input> const& input, typename D::Frame& frame,
                           vorn::Bounds<vorn::Pixels> bounds, bool focused, vorn::Window& window, vorn::App& app) {
    { D::request_layout(input, window, app) } -> std::same_as<vorn::LayoutId>;
    { D::prepaint(input, bounds, focused, window, app) } -> std::same_as<typename D::Frame>;
    { frame.marks } -> std::same_as<Marks&>;
    D::paint_text(frame, bounds, window);
    D::painted(input, bounds, frame, window, app);
};

template <Drawing D>
class InputElement {
public:
    using Input = typename D::Input;
    using LayoutState = std::monostate;
    using PaintState = typename D::Frame;

    explicit InputElement(vorn::Entity<Input> input) : input_(std::move(input)) {}

    std::optional<vorn::ElementId> id() const { return std::nullopt; }

    std::pair<vorn::LayoutId, LayoutState> request_layout(vorn::GlobalElementId const*, vorn::Window& window, vorn::App& app)
    {
        return {D::request_layout(input_, window, app), {}};
    }

    PaintState prepaint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, vorn::Window& window,
                        vorn::App& app)
    {
        bool const focused = window.focused() == input_.read(app).focus_handle.id() && window.active;
        return D::prepaint(input_, bounds, focused, window, app);
    }

    void paint(vorn::GlobalElementId const*, vorn::Bounds<vorn::Pixels> bounds, LayoutState&, PaintState& frame,
               vorn::Window& window, vorn::App& app)
    {
        Input const& input = input_.read(app);
        theme::Palette const& palette = palette_of(input.appearance, app);
        vorn::Hsla const selection_fill = palette.*roles::fill_pressed;
        vorn::Hsla const caret_fill = palette.*roles::text;
        vorn::FocusHandle const handle = input.focus_handle;
        if (window.focused() == handle.id() && window.input() != nullptr) {
            window.input()->handle_input(handle, std::make_unique<vorn::ElementInputHandler<Input>>(bounds, input_), app);
        }
        window.with_content_mask(vorn::ContentMask<vorn::Pixels>{bounds}, [&] {
            for (auto const& rect : frame.marks.selection) {
                window.paint_quad(vorn::PaintQuad{.background = vorn::solid_background(selection_fill), .bounds = rect});
            }
            D::paint_text(frame, bounds, window);
            if (frame.marks.caret) {
                window.paint_quad(vorn::PaintQuad{.background = vorn::solid_background(caret_fill), .bounds = *frame.marks.caret});
            }
        });
        D::painted(input_, bounds, frame, window, app);
    }

private:
    vorn::Entity<Input> input_;
};

}  // namespace ui::text_editing::element
