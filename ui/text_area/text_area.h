#pragma once

// The kit's wrapping multi-line text input: an entity view over a multi-line `Content` whose text
// wraps at the box's width and scrolls vertically, with a resize grip, reporting to its owner
// through `TextAreaEvent`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ui/text_editing/input.h"
#include "ui/wrapped_text.h"
#include "vorn/element/element.h"
#include "vorn/window_input/input_handler.h"

namespace vorn {
class Window;
template <typename T>
class Context;
struct ScrollWheelEvent;
}  // namespace vorn

namespace ui::text_area {

enum class TextAreaEvent : std::uint8_t { Changed, Submit, Cancel };

// The height rule of an area.
struct Standard {};
struct Rows {
    std::uint16_t rows;
};
struct Tall {};
// Measured from the wrapped text, between `min_rows` and `max_rows` rows.
struct Grow {
    std::uint16_t min_rows;
    std::uint16_t max_rows;
};
struct Fill {};
using TextAreaHeight = std::variant<Standard, Rows, Tall, Grow, Fill>;

enum class TextAreaFill : std::uint8_t { Input, Clear, Sunken };

struct ResizeDrag {
    vorn::Pixels start_y;
    vorn::Pixels start_height;
};

// The text the area painted last: what presses, the vertical moves, the wheel and the input
// method are answered from.
struct DrawnRows {
    wrapped_text::Layout layout;
    vorn::Point<vorn::Pixels> origin;
    // The height of the box that shows the text.
    vorn::Pixels visible_height;
};

class TextArea : public text_editing::Input<TextArea> {
public:
    TextArea(util::SharedString label, vorn::Context<TextArea>& cx);

    bool resizable = false;

    TextAreaHeight height = Standard{};
    bool submits = false;
    bool muted = false;
    bool invalid = false;
    TextAreaFill fill = TextAreaFill::Input;

    // Also ends a resize drag under way: a disabled area builds no grip, so nothing else would.
    void set_disabled(bool disabled, vorn::Context<TextArea>& cx);

    std::optional<DrawnRows> const& drawn() const { return drawn_; }
    void painted(DrawnRows drawn) { drawn_ = std::move(drawn); }
    // The scroll offset for `layout` in a box `box_height` tall: brought to the caret once after
    // it moved, and kept within the text.
    float scroll_to_show(wrapped_text::Layout const& layout, vorn::Pixels box_height);

    // The drag of the resize grip: it starts at the pointer's `y` with the area `start_height`
    // tall, and follows the pointer until it ends; the height it left is kept.
    bool resizing() const { return resize_drag_.has_value(); }
    std::optional<vorn::Pixels> resized_height() const { return resized_height_; }
    void start_resize(vorn::Pixels y, vorn::Pixels start_height, vorn::Context<TextArea>& cx);
    void drag_resize(vorn::Pixels y, vorn::Pixels rem, vorn::Context<TextArea>& cx);
    void end_resize(vorn::Context<TextArea>& cx);

    void move_vertically(bool down, bool extend, vorn::Context<TextArea>& cx);
    std::size_t offset_for_point(vorn::Point<vorn::Pixels> point) const;
    // The byte range of the visual row holding the caret; a wrapped row ends before the white
    // space it wrapped at.
    std::pair<std::size_t, std::size_t> row_range() const;

    // What the shared text actions and presses need of the area.
    bool refuses_edits() const { return disabled(); }
    // A double press selects the word segment at `offset`, a triple press its line.
    text_editing::content::Range range_for_clicks(std::size_t offset, std::uint64_t clicks) const;
    void after_move(vorn::Context<TextArea>& cx);
    void after_edit(vorn::Context<TextArea>& cx);
    void newline(vorn::Context<TextArea>& cx);

    // The platform's text input (the input method), in UTF-16 units: the composition and the
    // bounds of a range; `Answers` gives the rest.
    void replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                        std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                        vorn::Context<TextArea>& cx);
    std::optional<vorn::Bounds<vorn::Pixels>> bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                               vorn::Window&, vorn::Context<TextArea>&);

    // The area's height before the element measures: the kept resized height, else the rule's
    // fixed height; none for `Grow` and `Fill`.
    std::optional<vorn::Pixels> start_height(vorn::Pixels rem) const;

    // Whether the text menu offers edits (a disabled input opens no menu at all).
    bool editable() const { return true; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<TextArea>& cx);

private:
    void scroll_wheel(vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<TextArea>& cx);

    // The x a vertical move aims at, kept across moves through shorter rows.
    std::optional<vorn::Pixels> preferred_x_;
    std::optional<DrawnRows> drawn_;
    bool scroll_to_caret_ = false;
    std::optional<vorn::Pixels> resized_height_;
    std::optional<ResizeDrag> resize_drag_;
};

}  // namespace ui::text_area
