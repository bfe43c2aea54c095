// The paragraph with links that wrap with the text.

#include "ui/link_text.h"

#include <algorithm>

#include "theme/theme.h"
#include "ui/focus.h"
#include "ui/roles.h"
#include "vorn/elements/interactive_text.h"
#include "vorn/text/line_layout.h"
#include "vorn/window/keyed_state.h"

namespace ui::link_text {

namespace {

// The link under the pointer, by its number among the links with actions, and the text as the
// last frame laid it out, which places the links' boxes for a reader in this one.
struct Hovered {
    std::optional<std::size_t> link;
    std::optional<vorn::TextLayout> drawn;
};

// The stand-in of the link numbered `number` among the links with actions.
vorn::ElementId stand_in_id(std::size_t number)
{
    return vorn::ElementId::named_integer(util::SharedString::from_static("link"), number);
}

}  // namespace

Built build(std::vector<Segment> const& segments, theme::Palette const& palette, std::optional<std::size_t> hovered,
            std::optional<std::size_t> focused)
{
    Built built;
    for (Segment const& segment : segments) {
        if (Text const* plain = std::get_if<Text>(&segment)) {
            built.text += std::string_view(plain->text);
            continue;
        }
        Link const& link = std::get<Link>(segment);
        std::size_t const start = built.text.size();
        // No-break spaces keep a link on one line.
        for (char c : std::string_view(link.text)) {
            if (c == ' ') {
                built.text += "\u00A0";
            } else {
                built.text += c;
            }
        }
        vorn::TextRange const range{start, built.text.size()};
        vorn::Hsla colour = palette.*roles::text_disabled;
        if (link.action) {
            colour = hovered == built.actions.size() ? palette.*roles::link_hover : palette.*roles::link;
            built.clickable.push_back(range);
            built.actions.push_back(link.action);
        }
        vorn::HighlightStyle style;
        if (link.action && focused == built.actions.size() - 1) {
            // The text has no box of its own around a link to ring: the focused one is filled.
            colour = palette.*roles::link_hover;
            vorn::Hsla fill = palette.*roles::focus_ring;
            fill.a *= 0.25f;
            style.background_color = fill;
        }
        style.color = colour;
        style.underline = vorn::UnderlineStyle{vorn::px(1), colour, false};
        built.highlights.emplace_back(range, style);
    }
    // A zero-width space after a closing link, so that the space after the text is not part of it.
    if (!built.highlights.empty() && built.highlights.back().first.end == built.text.size()) {
        built.text += "\u200B";
    }
    return built;
}

std::optional<std::size_t> link_at(std::vector<vorn::TextRange> const& clickable, std::optional<std::size_t> index)
{
    if (!index) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < clickable.size(); ++k) {
        if (*index >= clickable[k].start && *index < clickable[k].end) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<vorn::Bounds<vorn::Pixels>> drawn_box(vorn::TextLayout const& layout, vorn::TextRange range, vorn::TextAlign align)
{
    if (!layout.size()) {
        return std::nullopt;
    }
    vorn::Pixels const line_height = layout.line_height();
    vorn::Pixels top{};
    std::size_t offset = 0;
    for (auto const& line : layout.line_layouts()) {
        vorn::LineLayout const& shaped = *line->unwrapped_layout;
        if (range.start > offset + line->len()) {
            top += line_height * static_cast<float>(line->wrap_boundaries.size() + 1);
            offset += line->len() + 1;
            continue;
        }
        std::size_t const start = range.start - offset;
        std::size_t const end = std::min(range.end - offset, line->len());
        // A drawn line starts at the glyph of its wrap boundary.
        auto row_of = [&](std::size_t index) {
            return static_cast<std::size_t>(std::ranges::count_if(
                line->wrap_boundaries, [&](vorn::WrapBoundary b) { return vorn::glyph_at(shaped, b).index <= index; }));
        };
        auto row_start = [&](std::size_t row) { return row == 0 ? vorn::Pixels{} : vorn::glyph_at(shaped, line->wrap_boundaries[row - 1]).position.x; };
        auto row_end = [&](std::size_t row) {
            return row < line->wrap_boundaries.size() ? vorn::glyph_at(shaped, line->wrap_boundaries[row]).position.x : shaped.width;
        };
        auto x_of = [&](std::size_t index) {
            for (vorn::ShapedRun const& run : shaped.runs) {
                for (vorn::ShapedGlyph const& glyph : run.glyphs) {
                    if (glyph.index >= index) {
                        return glyph.position.x;
                    }
                }
            }
            return shaped.width;
        };
        std::size_t const row = row_of(start);
        vorn::Pixels const left = x_of(start);
        vorn::Pixels const right = end > start && row_of(end - 1) == row ? std::min(x_of(end), row_end(row)) : row_end(row);
        // Aligned as the text paints its lines: within the width it was wrapped to.
        vorn::Pixels const room = line->wrap_width.value_or(shaped.width);
        vorn::Pixels const spare = room - (row_end(row) - row_start(row));
        vorn::Pixels shift{};
        if (align == vorn::TextAlign::Center) {
            shift = spare * 0.5f;
        } else if (align == vorn::TextAlign::Right) {
            shift = spare;
        }
        return vorn::Bounds<vorn::Pixels>{{shift + left - row_start(row), top + line_height * static_cast<float>(row)},
                                          {right - left, line_height}};
    }
    return std::nullopt;
}

std::vector<vorn::FocusHandle> LinkText::tab_stops(vorn::Window& window, vorn::App& app) const
{
    std::vector<vorn::FocusHandle> handles;
    // Kept under the text's id, so that two texts of one view keep stops of their own.
    window.element_id_stack.push(id);
    for (Segment const& segment : segments) {
        if (Link const* link = std::get_if<Link>(&segment); link != nullptr && link->action) {
            handles.push_back(tab_stop(stand_in_id(handles.size()), window, app));
        }
    }
    window.element_id_stack.pop();
    return handles;
}

vorn::AnyElement LinkText::render(vorn::Window& window, vorn::App& app) &&
{
    vorn::Entity<Hovered> const state = window.use_keyed_state<Hovered>(id, app, [](vorn::Window&, vorn::Context<Hovered>&) { return Hovered{}; });
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = dark ? (*dark ? theme.dark : theme.light) : theme.palette();

    // One stand-in per link with an action: no size, so the pointer always meets the text, but
    // a tab stop, a named link for a reader, and a click when Return or Space is pressed on it.
    std::vector<vorn::FocusHandle> const handles = tab_stops(window, app);
    std::optional<vorn::TextLayout> const drawn = state.read(app).drawn;
    // The links' byte ranges do not depend on which is hovered or focused.
    std::vector<vorn::TextRange> const ranges = build(segments, palette, std::nullopt).clickable;
    std::vector<vorn::AnyElement> stand_ins;
    std::optional<std::size_t> focused;
    for (Segment const& segment : segments) {
        Link const* link = std::get_if<Link>(&segment);
        if (link == nullptr || !link->action) {
            continue;
        }
        vorn::ElementId const link_id = stand_in_id(stand_ins.size());
        vorn::FocusHandle const& handle = handles[stand_ins.size()];
        if (shows_focus_ring(handle, window)) {
            focused = stand_ins.size();
        }
        vorn::Div stand_in = vorn::div()
                                 .id(link_id)
                                 .role(vorn::A11yRole::Link)
                                 .aria_label(link->text)
                                 .absolute()
                                 .track_focus(handle)
                                 .on_click([action = link->action](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                                     (*action)(window, app);
                                 });
        // A reader places the link by its node's box, the box of its drawn words; the stand-in
        // sits in a holder of no size that clips its hitbox away, so the pointer still meets
        // the text, which colours the link under it.
        vorn::Div holder = vorn::div().absolute().size(vorn::px(0)).overflow_hidden();
        if (std::optional<vorn::Bounds<vorn::Pixels>> box = drawn ? drawn_box(*drawn, ranges[stand_ins.size()], align) : std::nullopt) {
            holder = std::move(holder).left(box->origin.x).top(box->origin.y);
            stand_in = std::move(stand_in).w(box->size.width).h(box->size.height);
        }
        stand_ins.push_back(vorn::into_any_element(std::move(holder).child(std::move(stand_in))));
    }
    Built built = build(segments, palette, state.read(app).link, focused);

    auto clickable = built.clickable;
    vorn::StyledText styled = vorn::StyledText(util::SharedString(built.text)).with_highlights(std::move(built.highlights));
    if (!stand_ins.empty()) {
        vorn::TextLayout const layout = styled.layout();
        state.update(app, [&](Hovered& kept, vorn::Context<Hovered>&) { kept.drawn = layout; });
        if (!drawn) {
            // The first frame lays the text out; the next places the links' boxes from it.
            window.request_animation_frame();
        }
    }
    vorn::AnyElement text = vorn::into_any_element(
        vorn::InteractiveText(id, std::move(styled))
            .on_click(built.clickable,
                      [actions = std::move(built.actions)](std::size_t range, vorn::Window& window, vorn::App& app) {
                          if (range < actions.size() && actions[range]) {
                              (*actions[range])(window, app);
                          }
                      })
            .on_hover([state, clickable = std::move(clickable)](std::optional<std::size_t> index, vorn::MouseMoveEvent const&,
                                                                 vorn::Window&, vorn::App& app) {
                std::optional<std::size_t> const link = link_at(clickable, index);
                app.update_entity(state, [&](Hovered& hovered, vorn::Context<Hovered>& cx) {
                    if (hovered.link != link) {
                        hovered.link = link;
                        cx.notify();
                    }
                });
            }));
    if (stand_ins.empty()) {
        return text;
    }
    vorn::Div paragraph = vorn::div().id(id).relative().child(std::move(text)).children(std::move(stand_ins));
    if (align == vorn::TextAlign::Center) {
        paragraph = std::move(paragraph).text_center();
    } else if (align == vorn::TextAlign::Right) {
        paragraph = std::move(paragraph).text_right();
    }
    return vorn::into_any_element(std::move(paragraph));
}

}  // namespace ui::link_text
