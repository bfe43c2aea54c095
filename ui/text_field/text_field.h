#pragma once

// The kit's single-line text input: an entity view over a single-line `Content` that takes the
// focus, receives typed text and input-method composition, handles clicks and drags, can hide
// its text as a secret, and tells its owner through `TextFieldEvent` what happened.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "ui/text_editing/input.h"
#include "vorn/element/element.h"
#include "vorn/text/window_text_system.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {
class Window;
template <typename T>
class Context;
}  // namespace vorn

namespace ui::text_field {

enum class TextFieldEvent : std::uint8_t { Changed, Submit, Cancel };

// The line the field painted last: what clicks, drags and the input method are answered from.
struct DrawnText {
    vorn::ShapedLine line;
    vorn::Point<vorn::Pixels> origin;
    vorn::Pixels line_height;
};

class TextField : public text_editing::Input<TextField> {
public:
    TextField(util::SharedString label, vorn::Context<TextField>& cx);

    // Builders, called right after construction.
    // Makes the field secret and hidden; whatever it held is dropped with the old content.
    TextField&& secret() &&;
    // Starts with `text` selected whole, so that the first keystroke replaces it; not fitted.
    TextField&& with_text(std::string_view text) &&;

    // A format such as a date pattern, whose part past the text's length is drawn as a hint.
    std::optional<util::SharedString> format_template;
    bool read_only = false;
    bool centered = false;

    // Drawn in the disabled colours: disabled, unless read-only. A read-only field holds a value
    // the screen shows (an address already given), which must not read as an empty field's hint.
    bool greyed() const { return disabled() && !read_only; }
    void set_disabled(bool disabled, vorn::Context<TextField>& cx);
    // Not refused while disabled or read-only: these are the owner's own edits.
    void set_text(std::string_view text, vorn::Context<TextField>& cx);
    void set_text_with_caret(std::string_view text, std::size_t caret, vorn::Context<TextField>& cx);
    void set_hidden(bool hidden, vorn::Context<TextField>& cx);

    // What the field's element drew, which presses and the input method are answered from.
    std::optional<DrawnText> const& drawn() const { return drawn_; }
    void painted(DrawnText drawn) { drawn_ = std::move(drawn); }
    // The scroll offset that keeps the caret, `caret_x` along a line `line_width` wide, in a box
    // `box_width` wide, never scrolled past the line's end.
    float scroll_to_show(vorn::Pixels caret_x, vorn::Pixels line_width, vorn::Pixels box_width);

    // The byte offset in the text nearest to a window point's x.
    std::size_t offset_for_point(vorn::Point<vorn::Pixels> point) const;

    // What the shared text actions and presses need of the field.
    bool refuses_edits() const { return disabled() || read_only; }
    text_editing::content::Range range_for_clicks(std::size_t offset, std::uint64_t clicks) const;
    void after_move(vorn::Context<TextField>& cx);
    void after_edit(vorn::Context<TextField>& cx);

    // The platform's text input (the input method), in UTF-16 units: the composition and the
    // bounds of a range; `Answers` gives the rest.
    void replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                        std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                        vorn::Context<TextField>& cx);
    std::optional<vorn::Bounds<vorn::Pixels>> bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                               vorn::Window&, vorn::Context<TextField>&);

    // Whether the text menu offers edits (a disabled input opens no menu at all).
    bool editable() const { return !read_only; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<TextField>& cx);

private:
    std::optional<DrawnText> drawn_;
};

}  // namespace ui::text_field
