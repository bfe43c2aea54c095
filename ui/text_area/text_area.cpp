// The kit's multi-line text input.

#include "ui/text_area/text_area.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_area/actions.h"
#include "ui/text_area/element.h"
#include "ui/text_area/resize.h"
#include "ui/text_editing/accessible.h"
#include "ui/text_editing/palette.h"
#include "ui/text_editing/editable.h"
#include "ui/text_editing/input_method.h"
#include "ui/text_editing/pointer.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace ui::text_area {

using text_editing::content::Content;
using text_editing::content::Range;

TextArea::TextArea(util::SharedString label, vorn::Context<TextArea>& cx)
    : Input(Content(true, std::nullopt), cx.focus_handle(), std::move(label))
{
}

void TextArea::set_disabled(bool disabled, vorn::Context<TextArea>& cx)
{
    keep_disabled(disabled);
    if (disabled) {
        // Dropping the drag leaves `resized_height_` alone, so a disabled area keeps the height it
        // was dragged to.
        resize_drag_.reset();
    }
    cx.notify();
}

// Moves the offset by the least that brings the caret's row into the box. With rows of 20, a box
// of 100, an offset of 0 and the caret at y 140, the row ends at 160, so the offset becomes 60. A
// caret above the offset becomes the new top instead.
float TextArea::scroll_to_show(wrapped_text::Layout const& layout, vorn::Pixels box_height)
{
    float const lh = layout.line_height.value;
    float const h = box_height.value;
    float s = scroll_offset;
    if (scroll_to_caret_) {
        float const y = layout.position(content.head).y.value;
        if (y < s) {
            s = y;
        } else if (y + lh > s + h) {
            s = y + lh - h;
        }
        // The request is used up here; if it stayed set, the next layout would pull a wheel scroll
        // back to the caret.
        scroll_to_caret_ = false;
    }
    // The bound applies even when the caret did not move, since deleted text or a taller box can
    // leave the old offset past the end. Text shorter than the box gives 0. The result is stored
    // because `scroll_wheel` continues from it.
    scroll_offset = std::min(std::max(s, 0.0f), std::max(layout.height().value - h, 0.0f));
    return scroll_offset;
}

void TextArea::start_resize(vorn::Pixels y, vorn::Pixels start_height, vorn::Context<TextArea>& cx)
{
    // `resized_height_` is not touched yet, so a press without a move leaves the height rule in
    // force.
    resize_drag_ = ResizeDrag{y, start_height};
    cx.notify();
}

void TextArea::drag_resize(vorn::Pixels y, vorn::Pixels rem, vorn::Context<TextArea>& cx)
{
    // Listeners of the last painted frame can still run after the drag has ended, and those calls
    // must change nothing.
    if (!resize_drag_) {
        return;
    }
    vorn::Pixels const h = resize::dragged_height(*resize_drag_, y, rem);
    // Pointer moves that give the same height, such as those below the minimum, cause no redraw.
    if (!resized_height_ || *resized_height_ != h) {
        resized_height_ = h;
        cx.notify();
    }
}

void TextArea::end_resize(vorn::Context<TextArea>& cx)
{
    // The height set by the last move stays in `resized_height_`, which `start_height` prefers to
    // the rule.
    resize_drag_.reset();
    cx.notify();
}

void TextArea::after_move(vorn::Context<TextArea>& cx)
{
    // After any other move the next vertical one must aim at the caret's new x, not at a column
    // remembered from before.
    preferred_x_.reset();
    scroll_to_caret_ = true;
    cx.notify();
}

void TextArea::after_edit(vorn::Context<TextArea>& cx)
{
    preferred_x_.reset();
    scroll_to_caret_ = true;
    cx.emit(TextAreaEvent::Changed);
    cx.notify();
}

void TextArea::newline(vorn::Context<TextArea>& cx)
{
    if (disabled()) {
        return;
    }
    // The limit counts the selection as already removed, so a full area still takes a line break
    // over selected text. With nothing selected `fitting` returns an empty string and the text
    // stays as it was.
    auto const [lo, hi] = content.selection();
    content.replace(lo, hi, content.fitting(lo, hi, "\n", limit));
    after_edit(cx);
}

// Works on the rows painted last, so it does nothing before the first paint. It ends without
// `after_move`, which would clear the goal column that the next vertical move needs.
void TextArea::move_vertically(bool down, bool extend, vorn::Context<TextArea>& cx)
{
    if (!drawn_) {
        return;
    }
    auto const caret = drawn_->layout.position(content.head);
    float const lh = drawn_->layout.line_height.value;
    // The first move of a run takes the caret's own x; later ones reuse it, so passing through a
    // short row does not pull the caret left for good.
    float const goal = preferred_x_ ? preferred_x_->value : caret.x.value;
    // Aims at the middle of the neighbouring row, away from the edges where rounding could pick
    // the wrong one. With rows of 20 and the caret's row at y 40, down aims at 70 and up at 30.
    float const target = caret.y.value + (down ? 1.5f : -0.5f) * lh;
    std::size_t const len = content.text.view().size();
    std::size_t n = len;
    // Down from the last row goes to the end of the text and up from the first goes to its start.
    // A placeholder layout holds text that is not in `content`, so its offsets cannot be used.
    if (target >= drawn_->layout.height().value) {
        n = len;
    } else if (target < 0.0f || drawn_->layout.placeholder) {
        n = 0;
    } else {
        n = drawn_->layout.offset_at({vorn::px(goal), vorn::px(target)}, len);
    }
    content.select(extend ? content.anchor : n, n);
    scroll_to_caret_ = true;
    cx.notify();
    preferred_x_ = vorn::px(goal);
}

std::size_t TextArea::offset_for_point(vorn::Point<vorn::Pixels> point) const
{
    std::size_t const len = content.text.view().size();
    if (!drawn_) {
        return len;
    }
    // Presses arrive in the window's coordinates and the layout counts from its own corner, so the
    // painted origin is taken off first.
    return drawn_->layout.offset_at({point.x - drawn_->origin.x, point.y - drawn_->origin.y}, len);
}

std::pair<std::size_t, std::size_t> TextArea::row_range() const
{
    std::size_t const head = content.head;
    // Before the first paint no rows are known, and the empty range at the caret stands in for
    // one.
    if (!drawn_) {
        return {head, head};
    }
    wrapped_text::Paragraph const* p = drawn_->layout.paragraph_at(head);
    if (p == nullptr || drawn_->layout.placeholder) {
        return {0, 0};
    }
    // Row starts are counted from the paragraph's start, so the caret is converted to the same
    // base and kept within the paragraph.
    std::size_t const l = std::min(head > p->start ? head - p->start : 0, p->len());
    std::size_t row = 0;
    // Finds the last row that starts at or before the caret. With row starts 0, 12 and 25, a caret
    // at 12 belongs to the second row, so a caret exactly at a wrap counts for the lower one.
    while (row + 1 < p->rows.size() && p->rows[row + 1] <= l) {
        ++row;
    }
    std::size_t const start = p->start + p->rows[row];
    // The paragraph's last row did not wrap, so its trailing white space belongs to it.
    if (row + 1 == p->rows.size()) {
        return {start, p->start + p->len()};
    }
    // A wrapped row ends after its last word, before the white space it wrapped at.
    std::string_view const text = content.text.view();
    std::size_t end = p->start + p->rows[row + 1];
    // For a first row "hello world " with the next row at 12, one step back over the space gives
    // an end of 11. A row of nothing but white space shrinks to an empty range at its start.
    while (end > start) {
        std::size_t const before = util::utf8::previous_char_start(text, end);
        if (!util::utf8::is_white_space(util::utf8::decode_lossy(text, before).c)) {
            break;
        }
        end = before;
    }
    return {start, end};
}

// ---- the platform's text input ------------------------------------------------------------------

void TextArea::replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                              std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                              vorn::Context<TextArea>& cx)
{
    if (disabled()) {
        return;
    }
    text_editing::input_method::compose(content, range, text, selected);
    // A composition keeps the goal column.
    scroll_to_caret_ = true;
    cx.emit(TextAreaEvent::Changed);
    cx.notify();
}

std::optional<vorn::Bounds<vorn::Pixels>> TextArea::bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                                     vorn::Window&, vorn::Context<TextArea>&)
{
    if (!drawn_) {
        return std::nullopt;
    }
    Range const r = content.range_from_utf16(range.start, range.end);
    auto const p = drawn_->layout.position(r.start);
    auto const q = drawn_->layout.position(r.end);
    // A range whose ends lie on different rows has no single width, so it is reported as a
    // zero-width box at its start.
    vorn::Pixels const width = p.y == q.y ? q.x - p.x : vorn::px(0);
    return vorn::Bounds<vorn::Pixels>{{drawn_->origin.x + p.x, drawn_->origin.y + p.y}, {width, drawn_->layout.line_height}};
}

// ---- presses and the wheel -----------------------------------------------------------------------

Range TextArea::range_for_clicks(std::size_t offset, std::uint64_t clicks) const
{
    std::string_view const text = content.text.view();
    // Every count other than two selects the line, so the caller decides which presses reach this.
    return clicks == 2 ? text_editing::content::segment_at(text, offset) : text_editing::content::line_at(text, offset);
}

void TextArea::scroll_wheel(vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<TextArea>& cx)
{
    if (!drawn_) {
        return;
    }
    // The outer `max` keeps the bound at 0 for text shorter than the box; `std::clamp` needs an
    // upper bound that is not below the lower one.
    float const max = std::max(drawn_->layout.height().value - drawn_->visible_height.value, 0.0f);
    // A delta given in lines becomes pixels through the window's line height. It is subtracted, so
    // a delta of -30 moves an offset of 40 to 70, towards the end of the text.
    float const delta = event.delta.to_pixels(window.line_height()).y.value;
    float const next = std::clamp(scroll_offset - delta, 0.0f, max);
    // At either end the offset cannot change and the event travels on, which lets a surrounding
    // scroller take it.
    if (next != scroll_offset) {
        scroll_offset = next;
        cx.app().stop_propagation();
        cx.notify();
    }
}

std::optional<vorn::Pixels> TextArea::start_height(vorn::Pixels rem) const
{
    if (resized_height_) {
        return resized_height_;
    }
    // The height of one text row: the style's size is in rems and its line height is a factor of
    // that size.
    float const row = rem.value * type_style.size * type_style.line_height;
    return std::visit(
        [&](auto const& rule) -> std::optional<vorn::Pixels> {
            using R = std::decay_t<decltype(rule)>;
            if constexpr (std::is_same_v<R, Standard>) {
                return vorn::px(8.0f * rem.value);
            } else if constexpr (std::is_same_v<R, Rows>) {
                // Adds the padding above and below and the two one-pixel borders that `render`
                // gives a framed area, so these numbers must change together. At a rem of 16 with
                // rows of 20, three rows give 20 + 60 + 2 = 82.
                return vorn::px(2.0f * 0.625f * rem.value + static_cast<float>(rule.rows) * row + 2.0f);
            } else if constexpr (std::is_same_v<R, Tall>) {
                return vorn::px(11.0f * rem.value);
            } else {
                return std::nullopt;
            }
        },
        height);
}

// ---- render --------------------------------------------------------------------------------------

vorn::AnyElement TextArea::render(vorn::Window& window, vorn::Context<TextArea>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx.app());
    theme::Palette const& palette = text_editing::palette_of(appearance, cx.app());
    vorn::Pixels const rem = window.rem_size();
    bool const focused = window.focused() == focus_handle.id();
    std::optional<vorn::Pixels> const h0 = start_height(rem);
    // `Grow` and `Fill` are drawn bare, without padding, border or background.
    bool const framed = std::holds_alternative<Standard>(height) || std::holds_alternative<Rows>(height) ||
                        std::holds_alternative<Tall>(height);

    vorn::Div root = vorn::div().id(vorn::ElementId(label)).key_context(submits ? "TextArea submits" : "TextArea");
    // As the field does: a disabled area tracks its handle only while it already has the focus.
    if (!disabled() || focused) {
        root = std::move(root).track_focus(focus_handle);
    }
    root =
        std::move(root)
            .role(vorn::A11yRole::MultilineTextInput)
            .aria_label(label)
            .aria([&](vorn::AriaProperties& aria) { text_editing::content::describe(content, placeholder, description, disabled(), aria); })
            .flex()
            .flex_col()
            .w_full()
            .relative();
    // A kept resized height wins even over `Fill`. A `Grow` area without one gets no height here,
    // because its element measures the text.
    if (h0) {
        root = std::move(root).h(*h0);
    } else if (std::holds_alternative<Fill>(height)) {
        root = std::move(root).h(vorn::relative(1.0f));
    }
    if (std::holds_alternative<Tall>(height)) {
        root = std::move(root).p(vorn::rems(0.75f));
    } else if (framed) {
        root = std::move(root).p_y(vorn::rems(0.625f)).p_x(vorn::rems(0.75f));
    }
    if (framed) {
        vorn::Hsla background = palette.*roles::surface;
        vorn::Hsla border = palette.*roles::border;
        // The order sets which state shows: disabled hides an error, an error hides the focus
        // ring, and the hover border is added when none of these holds.
        if (disabled()) {
            background = palette.*roles::fill_disabled;
            border = palette.*roles::border_disabled;
        } else {
            if (fill == TextAreaFill::Sunken) {
                background = palette.*roles::surface_sunken;
                border = palette.*roles::border_subtle;
            } else if (fill == TextAreaFill::Clear) {
                background = vorn::Hsla{};
            }
            if (invalid) {
                border = palette.*roles::border_error;
            } else if (focused) {
                border = palette.*roles::focus_ring;
            } else {
                vorn::Hsla const hover = palette.*roles::text_faint;
                root = std::move(root).hover([&](vorn::StyleRefinement s) {
                    s.border_color = hover;
                    return s;
                });
            }
        }
        root = std::move(root).border_1().rounded(vorn::rems(0.75f)).border_color(border).bg(background);
    }
    root = std::move(root)
               .text_color(palette.*(disabled() ? roles::text_disabled : muted ? roles::text_secondary : roles::text))
               .cursor(disabled() ? vorn::CursorStyle::OperationNotAllowed : vorn::CursorStyle::IBeam);
    root = ui::type_style(std::move(root), type_style, theme);
    root = std::move(root).on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>(
        [](TextArea& a, vorn::ScrollWheelEvent const& e, vorn::Window& w, vorn::Context<TextArea>& cx) { a.scroll_wheel(e, w, cx); }));
    root = text_editing::pointer::handle(std::move(root), cx);
    root = actions::handle(std::move(root), cx);
    root = std::move(root).child(vorn::AnyElement::make(element::AreaElement(cx.entity())));
    // The grip needs a known height to start from, so a `Grow` or `Fill` area without a kept
    // height has none. It is added after the text element so that it lies on top of it.
    if (h0 && resizable && !disabled()) {
        root = std::move(root).child(resize::grip(*this, *h0, palette, window, cx));
    }
    root = std::move(root).children(menu_slot().render_above_dialogs(window, cx.app()));
    return vorn::into_any_element(std::move(root));
}

}  // namespace ui::text_area
