// Drawing the library home's pinned cards and continue-writing rows.

#include <fmt/format.h>

#include "theme/theme.h"
#include "vorn/elements/text.h"
#include "ui/chrome_button.h"
#include "ui/faded_end.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/press.h"
#include "ui/vael_target.h"
#include "workspace/home/cover/project_cover.h"
#include "workspace/home/home.h"
#include "workspace/home/layout.h"
#include "workspace/home/text.h"
#include "workspace/titles.h"

namespace workspace::home {

namespace {

using vorn::px;
using vorn::rems;

// Works on its own copy, so the colour passed in keeps its alpha.
vorn::Hsla with_alpha(vorn::Hsla colour, float alpha)
{
    colour.a = alpha;
    return colour;
}

// The verb brings its own trailing space: "Unpin " and "Harbour" give "Unpin Harbour".
util::SharedString labelled(std::string_view verb, util::SharedString const& title)
{
    return util::SharedString(std::string(verb) + std::string(title.view()));
}

// A secondary press anywhere on a card or row opens the project's menu at the pointer, and goes
// no further.
vorn::Div opens_menu_on_secondary_press(vorn::Div element, ProjectId project, HomeHandlers const& handlers)
{
    // The handler is copied into the closure because the press comes long after this call, when
    // the `handlers` reference may be gone. The same holds for the other callbacks in this file.
    return std::move(element).on_mouse_down(vorn::MouseButton::right(), [project = std::move(project), menu_at = handlers.menu_at](
                                                                            vorn::MouseDownEvent const& event, vorn::Window& window, vorn::App& app) {
        if (menu_at) {
            menu_at(project, event.position, window, app);
        }
        // Stopped even when no menu handler is set, so that a secondary press on a card never
        // reaches what lies behind it.
        app.stop_propagation();
    });
}

// The part of a card or row that opens the project: pressed it navigates, entered it reads the
// project ahead.
vorn::Div open_area(Project const& project, util::SharedString const& title, HomeHandlers const& handlers)
{
    // The id "open" is the same for every project; the card or row around it carries the project's
    // own id. The handlers may be empty, in which case the area is drawn the same but does
    // nothing.
    return vorn::div()
        .id("open")
        .role(vorn::A11yRole::Button)
        .aria_label(labelled("Open ", title))
        .cursor_pointer()
        .on_click([id = project.id, open = handlers.open](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            if (open) {
                open(id, window, app);
            }
        })
        .on_hover([id = project.id, read_ahead = handlers.read_ahead](bool hovered, vorn::Window& window, vorn::App& app) {
            // The callback reports leaving as well as entering, and only entering should read the
            // project ahead.
            if (hovered && read_ahead) {
                read_ahead(id, window, app);
            }
        });
}

}  // namespace

// Marks an element as the target "library.project" and ties it to the project's id, which tells
// apart the many targets that share this name.
vorn::AnyElement as_project_target(vorn::AnyElement element, Project const& project)
{
    return vorn::into_any_element(ui::vael_target::VaelTarget("library.project", std::move(element)).of(util::SharedString(project.id)));
}

namespace {

// A title line that fades out at its end when it runs too long; `line` is its styled box.
vorn::AnyElement title_line(vorn::Div line, util::SharedString title)
{
    // The line is kept from wrapping and is clipped, so a long title runs on under the fade and
    // the height stays that of one line.
    return vorn::into_any_element(ui::faded_end::FadedEnd(std::move(line).overflow_hidden().whitespace_nowrap().child(std::move(title))));
}

}  // namespace

CardColours card_colours(Project const& project, bool dark)
{
    // A project that names a cover gets neutral greys in place of its palette. The address
    // decides, not the image, so the card keeps its colours while the cover loads and also when it
    // fails.
    if (project.cover_url) {
        return dark ? CardColours{cover::color(0x3d4041), cover::color(0x272a2c), cover::color(0xfffdf5)}
                    : CardColours{cover::color(0x5b5f62), cover::color(0x44494d), cover::color(0xfffdf5)};
    }
    auto const& card = cover::palette_for(project).card;
    // The palette's three values are start, end and text, in the order of CardColours. They are
    // the same in light and dark themes.
    return {cover::color(card[0]), cover::color(card[1]), cover::color(card[2])};
}

// Builds the card from two siblings: an area that fills it and opens the project, and an unpin
// button floating over its corner. Only the first is wrapped as a project target, so the button is
// not part of it. `card.project` must not be null.
vorn::AnyElement render_pinned_card(PinnedCard const& card, std::chrono::system_clock::time_point now, HomeHandlers const& handlers,
                                    vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    Project const& project = *card.project;
    util::SharedString const title = shown_title(project.title);
    CardColours const colours = card_colours(project, theme.is_dark);
    // Taken from the text colour, so that the highlight shows on whichever gradient the card has.
    vorn::Hsla const hover = with_alpha(colours.text, 0.10f);

    // The zero minimum width lets the column shrink below its longest line, without which the
    // title could not fade nor the time be cut short. The preview stops after three lines, and the
    // automatic top margin pushes the time to the bottom of the card.
    vorn::Div text_column =
        vorn::div()
            .flex()
            .flex_col()
            .flex_1()
            .self_stretch()
            .min_w(px(0.0f))
            .pr(rems(1.5f))
            .pb(rems(0.375f))
            .child(title_line(text_style(vorn::div(), theme, 500.0f, rems(1.0f), px(20.0f), -0.008f), title))
            .child(text_style(vorn::div(), theme, 400.0f, rems(0.875f), px(22.0f), -0.004f)
                       .mt(rems(0.25f))
                       .overflow_hidden()
                       .line_clamp(3)
                       .text_ellipsis()
                       .child(card.preview))
            .child(text_style(vorn::div(), theme, 400.0f, rems(0.875f), px(17.0f), -0.004f)
                       .mt(vorn::auto_length)
                       .truncate()
                       .child(util::SharedString(relative_time(project.updated_at.seconds, now))));
    // `reachable` takes its radius in pixels while the rest is laid out in rems. With a rem of 16
    // pixels, 0.75 gives 12, the same rounding as the card's own corners.
    float const rem = window.rem_size().value;
    // Inside the card's edge: the card clips what lies beyond it.
    vorn::Div open = ui::reachable(open_area(project, title, handlers).relative(), "open", 0.75f * rem, window, app, -2.0f)
                         .flex()
                         .flex_row()
                         .size_full()
                         .items_start()
                         .p(px(14.0f))
                         .gap(rems(1.5f))
                         .hover([&](vorn::StyleRefinement s) {
                             s.background = vorn::solid_background(hover);
                             return s;
                         })
                         .active([&](vorn::StyleRefinement s) {
                             // Stronger than the 0.10 of hovering, so a press stands out from the
                             // pointer merely resting there.
                             s.background = vorn::solid_background(with_alpha(colours.text, 0.16f));
                             return s;
                         })
                         .child(cover::ProjectCover(project, false).image(card.cover).render(window, app))
                         .child(std::move(text_column));
    // Starts out fully transparent but is always in the tree, so it keeps its place and the
    // keyboard can reach it. Hovering anywhere on the card or focusing the button brings it into
    // view.
    vorn::Div unpin = vorn::div()
                          .id("unpin")
                          .role(vorn::A11yRole::Button)
                          .aria_label(labelled("Unpin ", title))
                          .absolute()
                          .top(rems(0.5f))
                          .right(rems(0.5f))
                          .size(rems(1.75f))
                          .flex()
                          .items_center()
                          .justify_center()
                          .rounded(rems(0.5f))
                          .cursor_pointer()
                          .opacity(0.0f)
                          .group_hover(util::SharedString("pinned-card"),
                                       [](vorn::StyleRefinement s) {
                                           s.opacity = 1.0f;
                                           return s;
                                       })
                          // Shown as well while the keyboard is on it, which no pointer hovers.
                          .focus([](vorn::StyleRefinement s) {
                              s.opacity = 1.0f;
                              return s;
                          })
                          .hover([&](vorn::StyleRefinement s) {
                              s.background = vorn::solid_background(hover);
                              return s;
                          })
                          .child(ui::icon::Icon{ui::icon::IconName::PinOff, 1.0f, colours.text});
    unpin = ui::reachable(std::move(unpin), "unpin", 0.5f * rem, window, app);
    unpin = ui::press::clicks_alone(std::move(unpin), [id = project.id, toggle = handlers.toggle_pin](vorn::ClickEvent const&, vorn::Window& window,
                                                                                                       vorn::App& app) {
        if (toggle) {
            toggle(id, window, app);
        }
    });
    // The group name must match the one the unpin button's hover rule uses, or the button would
    // stay hidden under the pointer. The relative position makes the card the frame for that
    // button's corner offsets, and adding the button last puts it above the open area.
    vorn::Div outer = vorn::div()
                          .id(vorn::ElementId(util::SharedString("pinned-" + project.id)))
                          .group(util::SharedString("pinned-card"))
                          .relative()
                          .h(px(pinned_card_height))
                          .min_w(px(0.0f))
                          .overflow_hidden()
                          .rounded(rems(0.75f))
                          .bg(vorn::linear_gradient(145.0f, vorn::linear_color_stop(colours.start, 0.0f), vorn::linear_color_stop(colours.end, 1.0f)))
                          .text_color(colours.text)
                          .child(as_project_target(vorn::into_any_element(std::move(open)), project))
                          .child(std::move(unpin));
    // Attached to the outermost box, so that the menu opens from the whole card, the unpin
    // button's corner included.
    return vorn::into_any_element(opens_menu_on_secondary_press(std::move(outer), project.id, handlers));
}

// The height and minimum width repeat those of the box that render_continue_row returns; a change
// to one has to be made to the other.
vorn::StyleRefinement continue_row_box() { return vorn::div().h(px(continue_row_height)).min_w(px(0.0f)).style(); }

// Joins the values a row is drawn from, so an equal key means the same project content, cover and
// theme. The time goes in as its shown wording, so the key changes when the text does and not with
// every tick of the clock. The cover goes in as a pointer, which turns from null to an address
// once the image is ready.
std::string continue_row_key(Project const& project, void const* cover, std::chrono::system_clock::time_point now,
                             theme::Theme const& theme)
{
    // Fields apart by a unit separator, which no title or address holds.
    return fmt::format("{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}\x1f{}", project.id, project.title,
                       relative_time(project.updated_at.seconds, now), project.cover_url.value_or(""),
                       project.cover_palette_key.value_or(""), project.genre.value_or(""), cover,
                       static_cast<void const*>(&theme), theme.is_dark);
}

// Like the pinned card, the row is an opening area with a button laid over it, here the one for
// the project's menu. The row comes back without the project target around it, whereas a pinned
// card wraps its opening area itself.
vorn::AnyElement render_continue_row(Project const& project, covers::SharedImage cover, bool menu_open,
                                     std::chrono::system_clock::time_point now, ui::anchors::Anchors const& anchors,
                                     HomeHandlers const& handlers, vorn::Window& window, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& p = theme.palette();
    util::SharedString const title = shown_title(project.title);
    vorn::Hsla const highlight = theme.is_dark ? p.surface_raised : p.surface_secondary;
    // The button, the anchor probe and the tab stop all use this one id, for example
    // "project-menu-p1" for project "p1". If they differed, the focus check below would ask about
    // another element than the button.
    std::string const menu_id = "project-menu-" + project.id;

    // The radius given here, half a rem in pixels, matches the rounding set further down. The text
    // column's right padding of 42 pixels keeps long titles clear of the menu button.
    vorn::Div open = ui::reachable(open_area(project, title, handlers).relative(), "open", 0.5f * window.rem_size().value,
                                   window, app)
                         .flex()
                         .flex_row()
                         .items_center()
                         .size_full()
                         .p_y(rems(0.625f))
                         .p_x(rems(0.75f))
                         .gap(rems(1.0f))
                         .rounded(rems(0.5f))
                         .hover([&](vorn::StyleRefinement s) {
                             s.background = vorn::solid_background(highlight);
                             return s;
                         })
                         .child(cover::ProjectCover(project, true).image(std::move(cover)).render(window, app))
                         .child(vorn::div()
                                    .flex()
                                    .flex_col()
                                    .flex_1()
                                    .min_w(px(0.0f))
                                    .pr(px(42.0f))
                                    .text_color(p.text_muted)
                                    .child(title_line(text_style(vorn::div(), theme, 500.0f, rems(0.875f), px(20.0f), -0.004f).text_color(p.text), title))
                                    .child(text_style(vorn::div(), theme, 400.0f, rems(0.875f), px(20.0f), -0.004f)
                                               .truncate()
                                               .child(util::SharedString(relative_time(project.updated_at.seconds, now)))));
    // Keeps the row highlighted while its menu is open, when the pointer has usually left the row
    // and the hover colour is gone.
    if (menu_open) {
        open = std::move(open).bg(highlight);
    }

    ui::chrome_button::ChromeButton button(vorn::ElementId(util::SharedString(menu_id)), labelled("Project options for ", title),
                                           ui::icon::IconName::Dots);
    // Selected and expanded both follow `menu_open`, so the button's look and its reported state
    // cannot disagree.
    button.on_content = true;
    button.selected = menu_open;
    button.expanded = menu_open;
    button.on_click = [id = project.id, menu_button = handlers.menu_button](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
        if (menu_button) {
            menu_button(id, window, app);
        }
    };
    // A strip over the full height of the row centres the button whatever that height is. The
    // probe shares a small relative box with the button, so it goes by the button's place and not
    // the whole row's.
    vorn::Div menu_area = vorn::div()
                              .absolute()
                              .top(px(0.0f))
                              .bottom(px(0.0f))
                              .right(px(14.0f))
                              .flex()
                              .items_center()
                              .child(vorn::div().relative().child(anchors.probe(util::SharedString(menu_id))).child(std::move(button).render(window, app)));
    // Shown as well while the keyboard is on its button, which no pointer hovers: the button's tab
    // stop is the one its render below keeps under the same id.
    bool const menu_focused = window.focused() == ui::tab_stop(vorn::ElementId(util::SharedString(menu_id)), window, app).id();
    // The button is made transparent, not left out, so it can still take focus and then show
    // itself on the next draw. With the menu open or the button focused this step is skipped and
    // it stays visible wherever the pointer is.
    if (!menu_open && !menu_focused) {
        menu_area = std::move(menu_area).opacity(0.0f).group_hover(util::SharedString("continue-row"), [](vorn::StyleRefinement s) {
            s.opacity = 1.0f;
            return s;
        });
    }
    // The group name has to match the one in the hover rule above. The menu strip is added after
    // the opening area so that it lies on top, and the relative position ties its offsets to this
    // row.
    vorn::Div row = vorn::div()
                        .id(vorn::ElementId(util::SharedString("continue-" + project.id)))
                        .role(vorn::A11yRole::ListItem)
                        .group(util::SharedString("continue-row"))
                        .relative()
                        .h(px(continue_row_height))
                        .min_w(px(0.0f))
                        .rounded(rems(0.5f))
                        .child(std::move(open))
                        .child(std::move(menu_area));
    // A secondary press reports the pointer's position through `menu_at`, while the dots button
    // goes through `menu_button` with the project's id alone.
    return vorn::into_any_element(opens_menu_on_secondary_press(std::move(row), project.id, handlers));
}

}  // namespace workspace::home
