#include "ui/text_field/text_field.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_editing/accessible.h"
#include "ui/text_editing/line_x.h"
#include "ui/text_editing/menu.h"
#include "ui/text_field/actions.h"
#include "ui/text_field/element.h"
#include "ui/text_editing/input_method.h"
#include "ui/type_styled.h"
#include "util/utf8.h"
#include "vorn/app/context.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"

namespace ui::text_field {

using text_editing::content::Content;
using text_editing::content::Range;

std::size_t shown_offset(Content const& content, std::size_t offset)
{
    if (!content.hidden()) {
        return offset;
    }
    std::string_view const text = content.text.view();
    if (!text_editing::content::is_valid_offset(text, offset)) {
        return 0;
    }
    return 3 * text_editing::content::scalar_count(text.substr(0, offset));
}

TextField::TextField(util::SharedString label, vorn::Context<TextField>& cx)
    : focus_handle(cx.focus_handle()), label(std::move(label))
{
    focus_handle.set_tab_stop(true);
}

TextField&& TextField::secret() &&
{
    content = Content(false, true);
    return std::move(*this);
}

TextField&& TextField::with_text(std::string_view text) &&
{
    content.replace(0, 0, text);
    content.select(0, content.text.view().size());
    return std::move(*this);
}

void TextField::set_disabled(bool disabled, vorn::Context<TextField>& cx)
{
    disabled_ = disabled;
    // The handle's clone carries the flag into the focus map, so the field leaves the tab order.
    vorn::FocusHandle handle = focus_handle;
    handle.set_tab_stop(!disabled);
    focus_handle = std::move(handle);
    cx.notify();
}

void TextField::set_placeholder(util::SharedString text, vorn::Context<TextField>& cx)
{
    placeholder = std::move(text);
    cx.notify();
}

void TextField::set_description(util::SharedString text, vorn::Context<TextField>& cx)
{
    if (text.view() != description.view()) {
        description = std::move(text);
        cx.notify();
    }
}

void TextField::set_text(std::string_view text, vorn::Context<TextField>& cx)
{
    std::size_t const end = content.text.view().size();
    content.replace(0, end, content.fitting(0, end, text, limit));
    cx.emit(TextFieldEvent::Changed);
    cx.notify();
}

void TextField::set_text_with_caret(std::string_view text, std::size_t caret, vorn::Context<TextField>& cx)
{
    set_text(text, cx);
    std::size_t const at = std::min(caret, content.text.view().size());
    content.select(at, at);
    cx.notify();
}

void TextField::set_hidden(bool hidden, vorn::Context<TextField>& cx)
{
    if (content.secret) {
        content.secret = hidden;
        content.display_text = content.masked();
    }
    cx.notify();
}

std::size_t TextField::offset_for_point(vorn::Point<vorn::Pixels> point) const
{
    std::string_view const text = content.text.view();
    if (!drawn) {
        return text.size();
    }
    std::size_t i = text_editing::closest_index_for_x(*drawn->line.layout, point.x - drawn->origin.x);
    i = std::min(i, content.display_text.view().size());
    if (!content.hidden()) {
        return i;
    }
    // The i ÷ 3-th character of the text, or its end.
    std::size_t wanted = i / 3;
    for (std::size_t byte = 0; byte < text.size(); byte += util::utf8::char_bytes(static_cast<unsigned char>(text[byte]))) {
        if (wanted-- == 0) {
            return byte;
        }
    }
    return text.size();
}

void TextField::after_move(vorn::Context<TextField>& cx) { cx.notify(); }

void TextField::after_edit(vorn::Context<TextField>& cx)
{
    cx.emit(TextFieldEvent::Changed);
    cx.notify();
}

// ---- the platform's text input ------------------------------------------------------------------

Range TextField::target_range(std::optional<vorn::Utf16Range> range) const
{
    return text_editing::input_method::target(content, range);
}

std::optional<std::string> TextField::text_for_range(vorn::Utf16Range range, std::optional<vorn::Utf16Range>& adjusted,
                                                     vorn::Window&, vorn::Context<TextField>&)
{
    Range const r = content.range_from_utf16(range.start, range.end);
    Range const units = content.utf16_range(r.start, r.end);
    adjusted = vorn::Utf16Range{units.start, units.end};
    // A hidden secret answers its bullets, never its text.
    std::string_view const shown = content.display_text.view();
    std::size_t const s = std::min(shown_offset(content, r.start), shown.size());
    std::size_t const e = std::clamp(shown_offset(content, r.end), s, shown.size());
    return std::string(shown.substr(s, e - s));
}

std::optional<vorn::Utf16Selection> TextField::selected_text_range(bool, vorn::Window&, vorn::Context<TextField>&)
{
    return text_editing::input_method::selection(content);
}

std::optional<vorn::Utf16Range> TextField::marked_text_range(vorn::Window&, vorn::Context<TextField>&)
{
    return text_editing::input_method::marked(content);
}

std::size_t TextField::text_length_utf16() const { return util::utf8::utf16_length(content.text.view()); }

void TextField::replace_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text, vorn::Window&,
                                      vorn::Context<TextField>& cx)
{
    if (refuses_edits()) {
        return;
    }
    Range const r = target_range(range);
    content.replace(r.start, r.end, content.fitting(r.start, r.end, text, limit));
    after_edit(cx);
}

void TextField::replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                               std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                               vorn::Context<TextField>& cx)
{
    if (refuses_edits()) {
        return;
    }
    Range const r = target_range(range);
    std::optional<Range> inner;
    if (selected) {
        inner = Range{selected->start, selected->end};
    }
    content.compose(r.start, r.end, text, inner);
    after_edit(cx);
}

void TextField::unmark_text(vorn::Window&, vorn::Context<TextField>& cx)
{
    content.marked_range.reset();
    cx.notify();
}

std::optional<vorn::Bounds<vorn::Pixels>> TextField::bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                                      vorn::Window&, vorn::Context<TextField>&)
{
    if (!drawn) {
        return std::nullopt;
    }
    Range const r = content.range_from_utf16(range.start, range.end);
    vorn::Pixels const xs = text_editing::x_for_index(*drawn->line.layout, shown_offset(content, r.start));
    vorn::Pixels const xe = text_editing::x_for_index(*drawn->line.layout, shown_offset(content, r.end));
    return vorn::Bounds<vorn::Pixels>{{xs + drawn->origin.x, drawn->origin.y}, {xe - xs, drawn->line_height}};
}

std::optional<std::size_t> TextField::character_index_for_point(vorn::Point<vorn::Pixels> point, vorn::Window&,
                                                                vorn::Context<TextField>&)
{
    return util::utf8::utf16_length(content.text.view().substr(0, offset_for_point(point)));
}

// ---- mouse ---------------------------------------------------------------------------------------

void TextField::mouse_down(vorn::MouseDownEvent const& event, vorn::Window& window, vorn::Context<TextField>& cx)
{
    if (disabled_) {
        return;
    }
    window.input()->focus(focus_handle, cx.app());
    std::size_t const o = offset_for_point(event.position);
    selecting = true;
    if (event.click_count >= 2) {
        content.select(0, content.text.view().size());
    } else if (event.modifiers.shift) {
        content.select(content.anchor, o);
    } else {
        content.select(o, o);
    }
    cx.notify();
}

void TextField::mouse_drag(vorn::MouseMoveEvent const& event, vorn::Window&, vorn::Context<TextField>& cx)
{
    if (!selecting || event.pressed_button != vorn::MouseButton::left()) {
        return;
    }
    content.select(content.anchor, offset_for_point(event.position));
    cx.notify();
}

// ---- render --------------------------------------------------------------------------------------

vorn::AnyElement TextField::render(vorn::Window& window, vorn::Context<TextField>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx.app());
    theme::Palette const& palette = !appearance ? theme.palette() : *appearance ? theme.dark : theme.light;
    vorn::Div root = vorn::div().id(vorn::ElementId(label)).key_context("TextField");
    // A tracked handle is focused by any press on the element, so a disabled field tracks its
    // handle only while it already holds the focus (its moves, copying and Submit still work).
    if (!disabled_ || window.focused() == focus_handle.id()) {
        root = std::move(root).track_focus(focus_handle);
    }
    root = std::move(root)
                         .role(content.secret ? vorn::A11yRole::PasswordInput : vorn::A11yRole::TextInput)
                         .aria_label(label)
                         .aria([&](vorn::AriaProperties& aria) {
                             text_editing::content::describe(content, placeholder, disabled_, aria);
                             if (!description.empty()) {
                                 aria.description = description;
                             }
                         })
                         .flex()
                         .flex_row()
                         .flex_1()
                         .min_w(vorn::px(0))
                         .min_h(vorn::px(1.75f * window.rem_size().value - 2.0f))
                         .items_center()
                         .text_color(palette.*(greyed() ? roles::text_disabled : roles::text))
                         .cursor(disabled_ ? vorn::CursorStyle::OperationNotAllowed : vorn::CursorStyle::IBeam);
    root = ui::type_style(std::move(root), type_style, theme);
    root = std::move(root)
               .on_mouse_down(vorn::MouseButton::left(), cx.listener<vorn::MouseDownEvent>(
                                                              [](TextField& f, vorn::MouseDownEvent const& e,
                                                                 vorn::Window& w, vorn::Context<TextField>& cx) {
                                                                  f.mouse_down(e, w, cx);
                                                              }))
               .on_mouse_move(cx.listener<vorn::MouseMoveEvent>([](TextField& f, vorn::MouseMoveEvent const& e,
                                                                   vorn::Window& w, vorn::Context<TextField>& cx) {
                   f.mouse_drag(e, w, cx);
               }))
               .on_mouse_up(vorn::MouseButton::left(),
                            cx.listener<vorn::MouseUpEvent>([](TextField& f, vorn::MouseUpEvent const&, vorn::Window&,
                                                               vorn::Context<TextField>&) { f.selecting = false; }))
               .on_mouse_down(vorn::MouseButton::right(),
                              cx.listener<vorn::MouseDownEvent>(
                                  [](TextField& f, vorn::MouseDownEvent const& e, vorn::Window& w,
                                         vorn::Context<TextField>& cx) { text_editing::menu::open_text_menu(f, e, w, cx); }))
               .child(vorn::AnyElement::make(element::FieldElement{cx.entity()}))
               .children(text_menu_.render_above_dialogs(window, cx.app()));
    return vorn::into_any_element(actions::handle(std::move(root), cx));
}

}  // namespace ui::text_field
