// The kit's single-line text input.

#include "ui/text_field/text_field.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_editing/accessible.h"
#include "ui/text_editing/palette.h"
#include "ui/text_editing/line_x.h"
#include "ui/text_editing/pointer.h"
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

// Holds one line of text with its selection in `content` and answers presses and input-method
// queries from the line painted last. The element calls scroll_to_show before painting and hands
// the drawn line back afterwards; until then there are no glyph positions to consult. Listeners
// attached in render change `content` and finish through after_move or after_edit, which notify
// the view, and after_edit also tells the owner. The owner's setters go straight to `content`
// without asking refuses_edits.
TextField::TextField(util::SharedString label, vorn::Context<TextField>& cx)
    : Input(Content(false, std::nullopt), cx.focus_handle(), std::move(label))
{
}

TextField&& TextField::secret() &&
{
    content = Content(false, true);
    return std::move(*this);
}

TextField&& TextField::with_text(std::string_view text) &&
{
    content.replace(0, 0, text);
    // The end is read back from the content after the replacement, so the selection covers what it
    // actually holds.
    content.select(0, content.text.view().size());
    return std::move(*this);
}

void TextField::set_disabled(bool disabled, vorn::Context<TextField>& cx)
{
    keep_disabled(disabled);
    cx.notify();
}

void TextField::set_text(std::string_view text, vorn::Context<TextField>& cx)
{
    std::size_t const end = content.text.view().size();
    content.replace(0, end, content.fitting(0, end, text, limit));
    // The owner's own call emits Changed too, so an owner that calls set_text while handling
    // Changed must guard against repeating itself.
    cx.emit(TextFieldEvent::Changed);
    cx.notify();
}

void TextField::set_text_with_caret(std::string_view text, std::size_t caret, vorn::Context<TextField>& cx)
{
    set_text(text, cx);
    // The caret is bounded only after set_text, because fitting may have shortened the text: if 4
    // bytes remain, a caret of 6 becomes 4.
    std::size_t const at = std::min(caret, content.text.view().size());
    content.select(at, at);
    cx.notify();
}

void TextField::set_hidden(bool hidden, vorn::Context<TextField>& cx)
{
    if (content.secret) {
        content.secret = hidden;
        // The shown text is rebuilt at once, since drawing and offset_for_point read display_text.
        // A field that was not made secret skips this and is only notified.
        content.display_text = content.masked();
    }
    cx.notify();
}

std::size_t TextField::offset_for_point(vorn::Point<vorn::Pixels> point) const
{
    std::string_view const text = content.text.view();
    // Before the first paint there is no line to test against, so a press lands at the end of the
    // text.
    if (!drawn_) {
        return text.size();
    }
    std::size_t i = text_editing::closest_index_for_x(*drawn_->line.layout, point.x - drawn_->origin.x);
    // The drawn line can also hold a placeholder or a template's tail, which are not part of the
    // text. With "12" typed into "DD/MM", a press on the grey "MM" is brought back to 2; over a
    // placeholder it gives 0.
    i = std::min(i, content.display_text.view().size());
    if (!content.hidden()) {
        return i;
    }
    // The i ÷ 3-th character of the text, or its end.
    std::size_t wanted = i / 3;
    // Each hidden character is shown as three bytes but may take another number in the text, so
    // characters are counted from the start. For "aéb" a shown index of 6 wants character 2, and
    // the walk through bytes 0, 1 and 3 returns 3.
    for (std::size_t byte = 0; byte < text.size(); byte += util::utf8::char_bytes(static_cast<unsigned char>(text[byte]))) {
        if (wanted-- == 0) {
            return byte;
        }
    }
    return text.size();
}

float TextField::scroll_to_show(vorn::Pixels caret_x, vorn::Pixels line_width, vorn::Pixels box_width)
{
    // Starting from the previous offset keeps the line still while the caret stays in view. In a
    // box of 100 with a line of 250, a caret at 180 moves the offset from 0 to 80; a caret then at
    // 120 leaves it there, and one at 50 brings it to 50.
    float s = scroll_offset;
    if ((caret_x - vorn::px(s)).value > box_width.value) {
        s = (caret_x - box_width).value;
    } else if (caret_x.value < s) {
        s = caret_x.value;
    }
    // The upper bound pulls the line back after text is deleted: once it shrinks to 90 in a box of
    // 100, the offset returns to 0.
    scroll_offset = std::min(s, std::max(line_width.value - box_width.value, 0.0f));
    return scroll_offset;
}

// Moving the caret or selection notifies the view without emitting Changed, as the text is the
// same.
void TextField::after_move(vorn::Context<TextField>& cx) { cx.notify(); }

void TextField::after_edit(vorn::Context<TextField>& cx)
{
    cx.emit(TextFieldEvent::Changed);
    cx.notify();
}

// ---- the platform's text input ------------------------------------------------------------------

void TextField::replace_and_mark_text_in_range(std::optional<vorn::Utf16Range> range, std::string_view text,
                                               std::optional<vorn::Utf16Range> selected, vorn::Window&,
                                               vorn::Context<TextField>& cx)
{
    if (refuses_edits()) {
        return;
    }
    // Composition edits the text directly, so each step of it emits Changed through after_edit,
    // not just the committed result.
    text_editing::input_method::compose(content, range, text, selected);
    after_edit(cx);
}

std::optional<vorn::Bounds<vorn::Pixels>> TextField::bounds_for_range(vorn::Utf16Range range, vorn::Bounds<vorn::Pixels>,
                                                                      vorn::Window&, vorn::Context<TextField>&)
{
    if (!drawn_) {
        return std::nullopt;
    }
    // The platform counts in UTF-16 units, the content in bytes and the glyphs in shown bytes, so
    // each end is converted twice before its x is looked up.
    Range const r = content.range_from_utf16(range.start, range.end);
    vorn::Pixels const xs = text_editing::x_for_index(*drawn_->line.layout, text_editing::content::shown_offset(content, r.start));
    vorn::Pixels const xe = text_editing::x_for_index(*drawn_->line.layout, text_editing::content::shown_offset(content, r.end));
    // Adding the painted origin turns line positions into window ones, scrolling included. An
    // empty range gives a rectangle of zero width at the caret's place.
    return vorn::Bounds<vorn::Pixels>{{xs + drawn_->origin.x, drawn_->origin.y}, {xe - xs, drawn_->line_height}};
}

// ---- presses -------------------------------------------------------------------------------------

// A double or triple press selects the field's whole text.
Range TextField::range_for_clicks(std::size_t, std::uint64_t) const { return {0, content.text.view().size()}; }

// ---- render --------------------------------------------------------------------------------------

vorn::AnyElement TextField::render(vorn::Window& window, vorn::Context<TextField>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx.app());
    theme::Palette const& palette = text_editing::palette_of(appearance, cx.app());
    // The key context is the one actions::key_bindings names; changing it here alone would cut the
    // field off from its keys.
    vorn::Div root = vorn::div().id(vorn::ElementId(label)).key_context("TextField");
    // A tracked handle is focused by any press on the element, so a disabled field tracks its
    // handle only while it already holds the focus (its moves, copying and Submit still work).
    if (!disabled() || window.focused() == focus_handle.id()) {
        root = std::move(root).track_focus(focus_handle);
    }
    // The minimum height follows the root font size: at 16 pixels per rem it is 1.75 × 16 − 2 =
    // 26. The zero minimum width lets the field shrink below its text in a row, which then
    // scrolls.
    root =
        std::move(root)
            .role(content.secret ? vorn::A11yRole::PasswordInput : vorn::A11yRole::TextInput)
            .aria_label(label)
            .aria([&](vorn::AriaProperties& aria) { text_editing::content::describe(content, placeholder, description, disabled(), aria); })
            .flex()
            .flex_row()
            .flex_1()
            .min_w(vorn::px(0))
            .min_h(vorn::px(1.75f * window.rem_size().value - 2.0f))
            .items_center()
            .text_color(palette.*(greyed() ? roles::text_disabled : roles::text))
            .cursor(disabled() ? vorn::CursorStyle::OperationNotAllowed : vorn::CursorStyle::IBeam);
    root = ui::type_style(std::move(root), type_style, theme);
    // The pointer listeners sit on the root and not on the line's element, so a press on the
    // padding around the line also places the caret.
    root = text_editing::pointer::handle(std::move(root), cx)
               .child(vorn::AnyElement::make(element::FieldElement(cx.entity())))
               .children(menu_slot().render_above_dialogs(window, cx.app()));
    return vorn::into_any_element(actions::handle(std::move(root), cx));
}

}  // namespace ui::text_field
