// The one row of every menu and its colours.

#include "ui/menu_row.h"

#include <chrono>

#include "theme/theme.h"
#include "ui/motion/transition.h"
#include "ui/roles.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/keyed_state.h"

namespace ui::menu_row {

namespace {

using vorn::px;
using vorn::rems;

// Whether the pointer is over a row with a revealed description, kept under the row's id.
struct Hovered {
    // False until the row's `on_hover` reports the pointer, so a revealed description starts out
    // hidden.
    bool value = false;
};

// One timing for both directions: `render` passes it whether the pointer has just come or just
// gone.
constexpr motion::Timing reveal{{0.2f, 0.0f, 0.0f, 1.0f}, std::chrono::milliseconds(180)};
// The leading slot takes this as the size of both icon and slot, so a `Blank` slot is as wide as
// an `Icon` one. Trailing and hover icons are drawn at it too, but in a slot of 1.0.
constexpr float icon_size = 0.875f;

}  // namespace

// Being disabled outranks the tone, and the tone sets only `text` and `strong`; the three
// backgrounds are the same for each tone. `selected` matters here for `Secondary` text alone, as
// the selected background is applied by `render`.
RowColours colours(theme::Palette const& p, Tone tone, bool selected, bool disabled, bool strong_highlight)
{
    // Filled by position: text, strong, hover, pressed, selected. The last three have one type, so
    // swapping them here or in the struct would still compile.
    RowColours c{p.*roles::text, std::nullopt, p.*roles::row_highlight, p.*roles::row_pressed,
                 strong_highlight ? p.*roles::row_highlight_strong : p.*roles::row_highlight};
    // Returns before the tone is looked at: a disabled `Danger` row gets `text_disabled`, not
    // `text_danger`, and its `strong` stays empty.
    if (disabled) {
        c.text = p.*roles::text_disabled;
        return c;
    }
    switch (tone) {
    case Tone::Primary:
        c.strong = c.text;
        break;
    case Tone::Secondary:
        // A selected row already has the full text colour at rest, the same one that hovering
        // gives through `strong`.
        c.text = selected ? p.*roles::text : p.*roles::text_secondary;
        c.strong = p.*roles::text;
        break;
    case Tone::Danger:
        c.text = p.*roles::text_danger;
        // Equal to the resting colour, so hovering changes only the background.
        c.strong = c.text;
        break;
    case Tone::Muted:
        // Unlike `Secondary`, selection does not lift this colour; only hovering does.
        c.text = p.*roles::text_muted;
        c.strong = p.*roles::text;
        break;
    }
    return c;
}

// The label, with its description under it when it has one.
vorn::AnyElement MenuRow::render_label(std::optional<Described> const& shown, vorn::Hsla description_colour,
                                       theme::Theme const& theme) const
{
    // Either kind of description is handled before `label_font` and `layout`, so both are ignored
    // in a described row. Here the description may wrap, because `whitespace_normal` undoes the
    // row's `whitespace_nowrap`, while the label is cut to one line.
    if (shown && shown->kind == Description::Kind::Plain) {
        return vorn::into_any_element(
            vorn::div()
                .flex()
                .flex_col()
                .gap(rems(0.125f))
                .min_w(px(0))
                .p_y(rems(0.25f))
                .whitespace_normal()
                .child(vorn::div().min_w(px(0)).truncate().line_height(rems(1.125f)).child(label))
                .child(vorn::div().text_color(description_colour).text_size(rems(0.8125f)).line_height(rems(1.0f)).child(shown->text)));
    }
    // Only `OnHover` is left. The description is in the tree even at progress 0, where a maximum
    // height and an opacity of 0 hide it.
    if (shown) {
        vorn::Div column = vorn::div().flex().flex_col().w_full().min_w(px(0));
        // The gap and padding follow the flag, not the progress: they come and go in one step
        // while height and opacity are still moving.
        if (shown->hovered) {
            column = std::move(column).gap(rems(0.25f)).p_y(rems(0.25f));
        }
        vorn::Div text = type_style(vorn::div(), theme::type_scale::caption, theme)
                             .w_full()
                             .overflow_hidden()
                             .truncate()
                             .text_color(description_colour)
                             .max_h(px(shown->height))
                             .opacity(shown->progress)
                             .child(shown->text);
        return vorn::into_any_element(std::move(column).child(vorn::div().w_full().truncate().child(label)).child(std::move(text)));
    }
    // A font takes precedence over `layout`: such a label is always truncated. The zero minimum
    // width lets it shrink below its content, without which the flex row would not cut it.
    if (label_font) {
        return vorn::into_any_element(vorn::div().min_w(px(0)).truncate().font(*label_font).child(label));
    }
    switch (layout) {
    case LabelLayout::Plain:
        break;
    case LabelLayout::Wrap:
        return vorn::into_any_element(vorn::div().flex_1().min_w(px(0)).whitespace_normal().child(label));
    case LabelLayout::Truncate:
        return vorn::into_any_element(vorn::div().flex_1().min_w(px(0)).truncate().child(label));
    }
    return vorn::into_any_element(label);
}

// Consumes the row: the click handler and trailing text are moved out, so a row is rendered once.
// The hover state is read first, because the label's layout depends on it.
vorn::AnyElement MenuRow::render(vorn::Window& window, vorn::App& app) &&
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = dark ? (*dark ? theme.dark : theme.light) : theme.palette();
    // The description keeps the application's appearance even in a row forced to one palette.
    vorn::Hsla const description_colour = theme.palette().*roles::text_muted;

    // 1. Whether the pointer is over the row, and how far its description is revealed.
    std::optional<vorn::Entity<Hovered>> hovered_state;
    std::optional<Described> shown;
    if (described) {
        shown = Described{described->kind, described->text};
        if (described->kind == Description::Kind::OnHover) {
            // Made only for a revealed description; for other rows `hovered_state` stays empty and
            // no hover listener is attached below.
            hovered_state = window.use_keyed_state<Hovered>(id, app, [](vorn::Window&, vorn::Context<Hovered>&) { return Hovered{}; });
            bool const hovered = app.read_entity(*hovered_state).value;
            // Keyed under the row's id and "description", apart from any other state of the row.
            window.element_id_stack.push(id);
            float const progress = motion::transition::toggled("description", hovered, reveal, window, app);
            // Must match the push above, or whatever is keyed after this would be nested under the
            // row's id.
            window.element_id_stack.pop();
            shown->progress = progress;
            // The clip height grows to one rem: with a rem of 16 pixels, progress 0.5 gives 8
            // pixels at half opacity.
            shown->height = progress * window.rem_size().value;
            shown->hovered = hovered;
        }
    }

    // 2. Colours.
    RowColours const c = colours(palette, row_tone, is_selected, is_disabled, is_strong_highlight);

    // 3. The leading slot, left out of an inset row.
    std::optional<vorn::AnyElement> lead;
    // An inset row drops even a `Blank` slot and makes up for it with left padding: 1.875 is the
    // usual 0.5 of padding, 0.875 of slot and 0.5 of gap, which keeps labels in line.
    if (!is_inset && leading.kind == Leading::Kind::Icon) {
        lead = slot(icon::Icon{leading.icon, icon_size, c.text}, icon_size);
    } else if (!is_inset && leading.kind == Leading::Kind::Blank) {
        lead = slot(std::nullopt, icon_size);
    }

    // 4. The label.
    vorn::AnyElement text_part = render_label(shown, description_colour, theme);

    // 5. The row itself.
    vorn::Div row = vorn::div()
                        .id(id)
                        .flex()
                        .flex_row()
                        .flex_none()
                        .items_center()
                        .gap(rems(0.5f))
                        .min_h(rems(1.75f))
                        .pl(rems(is_inset ? 1.875f : 0.5f))
                        .pr(rems(0.5f))
                        .border_1()
                        .border_color(vorn::transparent_black())
                        .rounded(rems(0.5f))
                        .whitespace_nowrap()
                        .text_color(c.text)
                        .role(a11y_role == menu_item_role && is_checked ? vorn::A11yRole::MenuItemRadio : a11y_role)
                        .aria_label(accessible_label.value_or(label))
                        .aria([&](vorn::AriaProperties& aria) {
                            aria.expanded = is_expanded;
                            aria.disabled = is_disabled;
                            // Tests whether a checked state was set, not its value:
                            // `checked(false)` still reports `False` and makes a menu item a radio
                            // item, while a row never given one reports no toggle.
                            if (is_checked) {
                                aria.toggled = *is_checked ? vorn::A11yToggled::True : vorn::A11yToggled::False;
                            }
                        });

    // The highlighted row is the one the focused menu is at: assistive technology reads it as the
    // menu's current item.
    if (is_selected) {
        row = std::move(row).a11y_active_descendant();
    }

    // 6. Children in order.
    row = std::move(row).children(std::move(lead)).child(std::move(text_part));
    // 9. The trailing part.
    if (trailing_text || trailing.kind != TrailingIcon::Kind::None) {
        // The automatic left margin pushes the tail to the row's far edge. It is built only when
        // it has content, since an empty one would still add a gap.
        vorn::Div tail = vorn::div().ml(vorn::auto_()).flex().items_center().gap(rems(0.25f)).children(std::move(trailing_text));
        if (trailing.kind != TrailingIcon::Kind::None) {
            // The lock stays muted whatever the tone, and in a disabled row too.
            vorn::Hsla const ink = trailing.kind == TrailingIcon::Kind::Lock ? palette.*roles::text_muted : c.text;
            tail = std::move(tail).child(slot(icon::Icon{trailing.icon, icon_size, ink}, 1.0f));
        }
        row = std::move(row).child(std::move(tail));
    }
    // 11. The hover icon, shown while the row is hovered or selected.
    if (hover_icon_name) {
        util::SharedString const group("menu-row");
        vorn::Div box = vorn::div().ml(vorn::auto_()).child(slot(icon::Icon{*hover_icon_name, icon_size, c.text}, 1.0f));
        // Invisible rather than left out: the icon keeps its space, so the label does not shift
        // when it appears.
        if (!is_selected) {
            box = std::move(box).invisible().group_hover(group, [](vorn::StyleRefinement s) {
                s.visibility = vorn::Visibility::Visible;
                return s;
            });
        }
        // The group is the whole row, so the pointer anywhere on it shows the icon.
        row = std::move(row).group(group).child(std::move(box));
    }

    // 7. Selected.
    if (is_selected) {
        // The resting background only: on a clickable row, hovering replaces it with `c.hover`, so
        // a strong highlight gives way to the ordinary one under the pointer.
        row = std::move(row).bg(c.selected);
    }
    // 8. Click, with its hover and pressed looks; a disabled row drops the handler.
    if (click && !is_disabled) {
        // A row without a handler gets no pointer cursor or hover and pressed looks either.
        // Disabled rows never get here, so `c.strong` has been set by one of the tones.
        row = std::move(row)
                  .cursor_pointer()
                  .hover([&](vorn::StyleRefinement s) {
                      s.background = vorn::solid_background(c.hover);
                      s.text.color = c.strong;
                      return s;
                  })
                  .active([&](vorn::StyleRefinement s) {
                      s.background = vorn::solid_background(c.pressed);
                      return s;
                  })
                  .on_click(std::move(*click));
    }
    // 10. The hover flag of a revealed description, written only when it changes.
    if (hovered_state) {
        // Independent of the click, so a disabled row still reveals its description. The closure
        // holds its own handle to the state, since it runs after `render` has returned.
        row = std::move(row).on_hover([state = *hovered_state](bool hovered, vorn::Window&, vorn::App& app) {
            app.update_entity(state, [&](Hovered& kept, vorn::Context<Hovered>& cx) {
                if (kept.value != hovered) {
                    kept.value = hovered;
                    // Asks for the new frame in which `toggled` sees the changed flag and starts
                    // moving the progress.
                    cx.notify();
                }
            });
        });
    }
    return vorn::into_any_element(std::move(row));
}

}  // namespace ui::menu_row
