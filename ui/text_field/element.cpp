// The element that shows, scrolls and paints a text field's line.

#include "ui/text_field/element.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/roles.h"
#include "ui/text_editing/line_x.h"
#include "util/log.h"
#include "util/utf8.h"
#include "vorn/window/window.h"

namespace ui::text_field::element {

namespace {

// Turns a field's state into one shaped line and places that line, the caret and the selection in
// window coordinates. request_layout claims the space, prepaint shapes the text, updates the
// field's scroll offset and returns a Frame, and paint_text draws from it. painted then stores the
// same line and origin in the field, so that later presses and input-method queries are answered
// from what was drawn.
vorn::Hsla hint_colour(TextField const& field, theme::Palette const& palette)
{
    return palette.*(field.disabled() ? roles::text_disabled : roles::text_placeholder);
}

}  // namespace

ShownText shown_runs(TextField const& field, vorn::Font const& font, vorn::Hsla text_colour, vorn::Hsla hint)
{
    auto const& content = field.content;
    std::string_view const text = content.text.view();
    std::string_view tail;
    // The template is matched by byte count alone: with "DD/MM" and the text "12" the tail is
    // "/MM". Text longer than the template, or ending inside one of its characters, gets no tail.
    if (field.format_template) {
        std::string_view const format = field.format_template->view();
        if (text.size() <= format.size() && util::utf8::is_char_boundary(format, text.size())) {
            tail = format.substr(text.size());
        }
    }
    // A template takes the placeholder's place even when the text is empty; the whole template is
    // then the tail.
    bool const placeholder = !field.format_template && text.empty();
    std::string_view const base = placeholder ? field.placeholder.view() : content.display_text.view();
    // The 0 is not the final length: composed_runs receives the base's size separately, and the
    // tail's run sets its own below.
    vorn::TextRun const base_run{0, font, placeholder ? hint : text_colour, std::nullopt, std::nullopt, std::nullopt};

    ShownText shown{{}, text_editing::element::composed_runs(content, base_run, base.size())};
    vorn::TextRun tail_run = base_run;
    tail_run.color = hint;
    if (!tail.empty()) {
        tail_run.len = tail.size();
        shown.runs.push_back(std::move(tail_run));
    }
    // Base and tail are joined in the order of their runs, since the runs are applied to the
    // string by length.
    shown.text.reserve(base.size() + tail.size());
    shown.text.append(base).append(tail);
    return shown;
}

vorn::LayoutId FieldDrawing::request_layout(vorn::Entity<TextField> const&, vorn::Window& window, vorn::App& app)
{
    vorn::Style style;
    // The height is fixed at one line, so longer text scrolls inside the box instead of growing
    // it.
    style.size = {vorn::relative(1.0f), window.line_height()};
    return window.request_layout(style, {}, app);
}

FieldDrawing::Frame FieldDrawing::prepaint(vorn::Entity<TextField> const& field, vorn::Bounds<vorn::Pixels> bounds, bool focused,
                                           vorn::Window& window, vorn::App& app)
{
    vorn::TextStyle const style = window.text_style();
    vorn::Pixels const font_size = style.font_size.to_pixels(window.rem_size());
    return field.update(app, [&](TextField& f, vorn::Context<TextField>&) {
        theme::Palette const& palette = text_editing::palette_of(f.appearance, app);
        ShownText shown = shown_runs(f, style.font(), style.color, hint_colour(f, palette));
        vorn::ShapedLine line =
            window.window_text_system().shape_line(util::SharedString(shown.text), font_size, shown.runs);
        auto const& content = f.content;
        // Offsets count bytes of the real text, while the glyphs index the shown text, which
        // differs when a secret is hidden; hence the conversion before each lookup.
        auto x_of = [&](std::size_t offset) {
            return text_editing::x_for_index(*line.layout, text_editing::content::shown_offset(content, offset));
        };
        vorn::Pixels caret_x = content.text.view().empty() ? vorn::px(0) : x_of(content.head);

        vorn::Pixels const w = bounds.size.width;
        // This needs the shaped line's width and has to precede the origin, which is shifted left
        // by the result.
        float const s = f.scroll_to_show(caret_x, line.width(), w);

        float const c = f.centered ? std::max((w.value - line.width().value) / 2.0f, 0.0f) : 0.0f;
        vorn::Point<vorn::Pixels> const origin{bounds.origin.x - vorn::px(s) + vorn::px(c), bounds.origin.y};
        // An empty centred field has its caret in the middle of the box, not at the placeholder's
        // start. With a box of 200 and a placeholder of 80, c is 60 and caret_x 40, which add up
        // to 100.
        if (f.centered && content.text.view().empty()) {
            caret_x = vorn::px(w.value / 2.0f - c);
        }

        text_editing::element::Marks marks;
        auto const [lo, hi] = content.selection();
        // An empty selection shows as a caret and a non-empty one as a rectangle without a caret;
        // an unfocused field shows neither.
        if (focused && lo >= hi) {
            marks.caret = vorn::Bounds<vorn::Pixels>{{origin.x + caret_x, bounds.origin.y}, {vorn::px(2.0f), bounds.size.height}};
        } else if (focused) {
            vorn::Pixels const x1 = x_of(lo);
            vorn::Pixels const x2 = x_of(hi);
            marks.selection.push_back(vorn::Bounds<vorn::Pixels>{{origin.x + x1, bounds.origin.y}, {x2 - x1, bounds.size.height}});
        }
        return Frame{origin, std::move(line), std::move(marks)};
    });
}

void FieldDrawing::paint_text(Frame const& frame, vorn::Bounds<vorn::Pixels>, vorn::Window& window)
{
    // A failed paint is logged and the frame goes on without the text.
    if (auto painted = frame.line.paint(frame.origin, window.line_height(), vorn::TextAlign::Left, std::nullopt, window); !painted) {
        util::log::error("ui::text_field::element", "painting a text field failed: {}", painted.error().chain_text());
    }
}

void FieldDrawing::painted(vorn::Entity<TextField> const& field, vorn::Bounds<vorn::Pixels>, Frame& frame, vorn::Window& window,
                           vorn::App& app)
{
    field.update(app, [&](TextField& f, vorn::Context<TextField>&) {
        // The origin already includes scrolling and centring, so hit testing has only to subtract
        // it.
        f.painted(DrawnText{frame.line, frame.origin, window.line_height()});
    });
}

}  // namespace ui::text_field::element
