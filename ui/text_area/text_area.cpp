#include "ui/text_area/text_area.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_area/actions.h"
#include "ui/text_area/element.h"
#include "ui/text_area/resize.h"
#include "ui/text_editing/accessible.h"
#include "ui/text_editing/editable.h"
#include "ui/text_editing/input_method.h"
#include "ui/text_editing/menu.h"
#include "ui/type_styled.h"
#include "util/graphemes.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace ui::text_area {

using text_editing::content::Range;

TextArea::TextArea(util::SharedString label, vorn::Context<TextArea>& cx)
    : focus_handle(cx.focus_handle()), label(std::move(label))
{
    focus_handle.set_tab_stop(true);
}

void TextArea::set_disabled(bool disabled, vorn::Context<TextArea>& cx)
{
    disabled_ = disabled;
    if (disabled) {
        resize_drag.reset();
    }
    vorn::FocusHandle handle = focus_handle;
    handle.set_tab_stop(!disabled);
    focus_handle = std::move(handle);
    cx.notify();
}

void TextArea::set_placeholder(util::SharedString text, vorn::Context<TextArea>& cx)
{
    if (text.view() != placeholder.view()) {
        placeholder = std::move(text);
        cx.notify();
    }
}

void TextArea::set_description(util::SharedString text, vorn::Context<TextArea>& cx)
{
    if (text.view() != description.view()) {
        description = std::move(text);
        cx.notify();
    }
}

void TextArea::after_move(vorn::Context<TextArea>& cx)
{
    preferred_x.reset();
    scroll_to_caret = true;
    cx.notify();
}

void TextArea::after_edit(vorn::Context<TextArea>& cx)
{
    preferred_x.reset();
    scroll_to_caret = true;
    cx.emit(TextAreaEvent::Changed);
    cx.notify();
}

void TextArea::newline(vorn::Context<TextArea>& cx)
{
    if (disabled_) {
        return;
    }
    auto const [lo, hi] = content.selection();
    content.replace(lo, hi, content.fitting(lo, hi, "\n", limit));
    after_edit(cx);
}

void TextArea::move_vertically(bool down, bool extend, vorn::Context<TextArea>& cx)
{
    if (!layout) {
        return;
    }
    auto const caret = layout->position(content.head);
    float const lh = layout->line_height.value;
    float const goal = preferred_x ? preferred_x->value : caret.x.value;
    float const target = caret.y.value + (down ? 1.5f : -0.5f) * lh;
    std::size_t const len = content.text.view().size();
    std::size_t n = len;
    if (target >= layout->height().value) {
        n = len;
    } else if (target < 0.0f || layout->placeholder) {
        n = 0;
    } else {
        n = layout->offset_at({vorn::px(goal), vorn::px(target)}, len);
    }
    content.select(extend ? content.anchor : n, n);
    scroll_to_caret = true;
    cx.notify();
    preferred_x = vorn::px(goal);
}

std::size_t TextArea::offset_for_point(vorn::Point<vorn::Pixels> point) const
{
    std::size_t const len = content.text.view().size();
    if (!layout) {
        return len;
    }
    return layout->offset_at({point.x - text_origin.x, point.y - text_origin.y}, len);
}

std::pair<std::size_t, std::size_t> TextArea::row_range() const
{
    std::size_t const head = content.head;
    if (!layout) {
        return {head, head};
    }
    wrapped_text::Paragraph const* p = layout->paragraph_at(head);
    if (p == nullptr || layout->placeholder) {
        return {0, 0};
    }
    std::size_t const l = std::min(head > p->start ? head - p->start : 0, p->len());
    std::size_t row = 0;
    while (row + 1 < p->rows.size() && p->rows[row + 1] <= l) {
        ++row;
    }
    std::size_t const start = p->start + p->rows[row];
    if (row + 1 == p->rows.size()) {
        return {start, p->start + p->len()};
    }
    // A wrapped row ends after its last word, before the white space it wrapped at.
    std::string_view const text = content.text.view();
    std::size_t end = p->start + p->rows[row + 1];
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

Range TextArea::target_range(std::optional<vorn::Utf16Range> range) const
{
    return text_editing::input_method::target(content, range);
}

std::optional<std::string> TextArea::text_for_range(vorn::Utf16Range range, std::optional<vorn::Utf16Range>& adjusted,
                                                    vorn::Window&, vorn::Context<TextArea>&)
{
    Range const r = content.range_from_utf16(range.start, range.end);
    Range const units = content.utf16_range(r.start, r.end);
    adjusted = vorn::Utf16Range{units.start, units.end};
    return std::string(content.text.view().substr(r.start, r.end - r.start));
}

std::optional<vorn::Utf16Selection> TextArea::selected_text_range(bool, vorn::Window&, vorn::Context<TextArea>&)
{
    return text_editing::input_method::selection(content);
}

std::optional<vorn::Utf16Range> TextArea::marked_text_range(vorn::Window&, vorn::Context<TextArea>&)
{
    return text_editing::input_method::marked(content);
}

std::size_t TextArea::text_length_utf16() const { return util::utf8::utf16_length(content.text.view()); }

void TextArea::replace_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text, vorn::Window&,
                                     vorn::Context<TextArea>& cx)
{
    if (disabled_) {
        return;
    }
    Range const r = target_range(range);
    content.replace(r.start, r.end, content.fitting(r.start, r.end, text, limit));
    after_edit(cx);
}

void TextArea::replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                              std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                              vorn::Context<TextArea>& cx)
{
    if (disabled_) {
        return;
    }
    Range const r = target_range(range);
    std::optional<Range> inner;
    if (selected) {
        inner = Range{selected->start, selected->end};
    }
    content.compose(r.start, r.end, text, inner);
    // A composition keeps the goal column.
    scroll_to_caret = true;
    cx.emit(TextAreaEvent::Changed);
    cx.notify();
}

void TextArea::unmark_text(vorn::Window&, vorn::Context<TextArea>& cx)
{
    content.marked_range.reset();
    cx.notify();
}

std::optional<vorn::Bounds<vorn::Pixels>> TextArea::bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                                     vorn::Window&, vorn::Context<TextArea>&)
{
    if (!layout) {
        return std::nullopt;
    }
    Range const r = content.range_from_utf16(range.start, range.end);
    auto const p = layout->position(r.start);
    auto const q = layout->position(r.end);
    vorn::Pixels const width = p.y == q.y ? q.x - p.x : vorn::px(0);
    return vorn::Bounds<vorn::Pixels>{{text_origin.x + p.x, text_origin.y + p.y}, {width, layout->line_height}};
}

std::optional<std::size_t> TextArea::character_index_for_point(vorn::Point<vorn::Pixels> point, vorn::Window&,
                                                               vorn::Context<TextArea>&)
{
    return util::utf8::utf16_length(content.text.view().substr(0, offset_for_point(point)));
}

// ---- mouse and wheel -------------------------------------------------------------------------------

void TextArea::mouse_down(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<TextArea>& cx)
{
    if (disabled_) {
        return;
    }
    window.input()->focus(focus_handle, cx.app());
    std::size_t const o = offset_for_point(event.position);
    std::string_view const text = content.text.view();
    selecting = true;
    if (event.click_count == 2) {
        auto const bounds = util::graphemes::word_boundaries(text);
        auto const after = std::find_if(bounds.begin() + 1, bounds.end(), [&](std::size_t b) { return b > o; });
        if (after == bounds.end()) {
            content.select(o, o);
        } else {
            content.select(*(after - 1), *after);
        }
    } else if (event.click_count >= 3) {
        auto const line = text_editing::content::line_at(text, o);
        content.select(line.start, line.end);
    } else if (event.modifiers.shift) {
        content.select(content.anchor, o);
    } else {
        content.select(o, o);
    }
    after_move(cx);
}

void TextArea::mouse_drag(vorn::MouseMoveEvent const& event, vorn::Window&, vorn::Context<TextArea>& cx)
{
    if (!selecting || event.pressed_button != vorn::MouseButton::left()) {
        return;
    }
    content.select(content.anchor, offset_for_point(event.position));
    after_move(cx);
}

void TextArea::scroll_wheel(vorn::ScrollWheelEvent const& event, vorn::Window& window, vorn::Context<TextArea>& cx)
{
    if (!layout) {
        return;
    }
    float const max = std::max(layout->height().value - visible_height.value, 0.0f);
    float const delta = event.delta.to_pixels(window.line_height()).y.value;
    float const next = std::clamp(scroll_offset - delta, 0.0f, max);
    if (next != scroll_offset) {
        scroll_offset = next;
        cx.app().stop_propagation();
        cx.notify();
    }
}

std::optional<vorn::Pixels> TextArea::start_height(vorn::Pixels rem) const
{
    if (resized_height) {
        return resized_height;
    }
    float const row = rem.value * type_style.size * type_style.line_height;
    return std::visit(
        [&](auto const& rule) -> std::optional<vorn::Pixels> {
            using R = std::decay_t<decltype(rule)>;
            if constexpr (std::is_same_v<R, Standard>) {
                return vorn::px(8.0f * rem.value);
            } else if constexpr (std::is_same_v<R, Rows>) {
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
    theme::Palette const& palette = !appearance ? theme.palette() : *appearance ? theme.dark : theme.light;
    vorn::Pixels const rem = window.rem_size();
    bool const focused = window.focused() == focus_handle.id();
    std::optional<vorn::Pixels> const h0 = start_height(rem);
    bool const framed = std::holds_alternative<Standard>(height) || std::holds_alternative<Rows>(height) ||
                        std::holds_alternative<Tall>(height);

    vorn::Div root = vorn::div().id(vorn::ElementId(label)).key_context(submits ? "TextArea submits" : "TextArea");
    // As the field does: a disabled area tracks its handle only while it already has the focus.
    if (!disabled_ || focused) {
        root = std::move(root).track_focus(focus_handle);
    }
    root = std::move(root)
               .role(vorn::A11yRole::MultilineTextInput)
               .aria_label(label)
               .aria([&](vorn::AriaProperties& aria) {
                   text_editing::content::describe(content, placeholder, disabled_, aria);
                   if (!description.empty()) {
                       aria.description = description;
                   }
               })
               .flex()
               .flex_col()
               .w_full()
               .relative();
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
        if (disabled_) {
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
               .text_color(palette.*(disabled_ ? roles::text_disabled : muted ? roles::text_secondary : roles::text))
               .cursor(disabled_ ? vorn::CursorStyle::OperationNotAllowed : vorn::CursorStyle::IBeam);
    root = ui::type_style(std::move(root), type_style, theme);
    root = std::move(root)
               .on_mouse_down(vorn::MouseButton::left(),
                              cx.listener<vorn::MouseDownEvent>([](TextArea& a, vorn::MouseDownEvent const& e,
                                                                    vorn::Window& w, vorn::Context<TextArea>& cx) {
                                  a.mouse_down(e, w, cx);
                              }))
               .on_mouse_up(vorn::MouseButton::left(),
                            cx.listener<vorn::MouseUpEvent>([](TextArea& a, vorn::MouseUpEvent const&, vorn::Window&,
                                                                vorn::Context<TextArea>&) { a.selecting = false; }))
               .on_mouse_move(cx.listener<vorn::MouseMoveEvent>([](TextArea& a, vorn::MouseMoveEvent const& e,
                                                                    vorn::Window& w, vorn::Context<TextArea>& cx) {
                   a.mouse_drag(e, w, cx);
               }))
               .on_mouse_down(vorn::MouseButton::right(),
                              cx.listener<vorn::MouseDownEvent>([](TextArea& a, vorn::MouseDownEvent const& e,
                                                                    vorn::Window& w, vorn::Context<TextArea>& cx) {
                                  text_editing::menu::open_text_menu(a, e, w, cx);
                              }))
               .on_scroll_wheel(cx.listener<vorn::ScrollWheelEvent>([](TextArea& a, vorn::ScrollWheelEvent const& e,
                                                                        vorn::Window& w, vorn::Context<TextArea>& cx) {
                   a.scroll_wheel(e, w, cx);
               }));
    root = actions::handle(std::move(root), cx);
    root = std::move(root).child(vorn::AnyElement::make(element::AreaElement{cx.entity()}));
    if (h0 && resizable && !disabled_) {
        root = std::move(root).child(resize::grip(*this, *h0, palette, window, cx));
    }
    root = std::move(root).children(text_menu_.render_above_dialogs(window, cx.app()));
    return vorn::into_any_element(std::move(root));
}

}  // namespace ui::text_area
