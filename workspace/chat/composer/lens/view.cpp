// Drawing the composer's lens row and chips.

#include "workspace/chat/composer/lens/view.h"

#include <fmt/format.h>

#include "theme/personas.h"
#include "ui/context_menu.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "ui/menu_slot.h"
#include "vorn/elements/anchored.h"
#include "vorn/elements/deferred.h"
#include "vorn/window/window.h"
#include "workspace/chat/attachments/colours.h"
#include "workspace/chat/composer/composer.h"
#include "workspace/chat/composer/handlers.h"
#include "workspace/chat/lens/avatar.h"

namespace workspace::chat::composer::lens::view {

using vorn::px;
using vorn::rems;

namespace lens_look {

namespace colours = attachments::colours;
using Cx = vorn::Context<Composer>;

// Builds the composer's lens controls from `composer.lens`: a row with the end, audience and
// policy buttons, and a line of chips for what is chosen and what is being typed. An open
// mention's chip carries the menu of matching personas. Drawing reads the lens, while the handlers
// reach the composer later through weak handles, change it and ask for a redraw. Both render
// functions split on the reader-reactions policy, showing the audience in place of the personas.
constexpr theme::TypeStyle button_type{0.75f, 500.0f, 1.333f, 0.0f, theme::Face::Sans};
constexpr theme::TypeStyle chip_type{0.875f, 400.0f, 16.0f / 14.0f, 0.0f, theme::Face::Sans};


// Joins the labels in the order the personas were chosen, as in "Critic, Poet"; an empty list
// gives an empty string.
std::string labels(std::vector<Persona> const& personas)
{
    std::string out;
    for (Persona persona : personas) {
        if (!out.empty()) {
            out += ", ";
        }
        out += label(persona);
    }
    return out;
}

vorn::AnyElement chevron(theme::Palette const& palette)
{
    return vorn::into_any_element(ui::icon::Icon{ui::icon::IconName::ChevronDown, 1.0f, palette.*colours::text});
}

// Drawn deferred above everything, its bottom-left corner 8 px above the query chip's top-left
// corner (it sits at the chip's origin).
vorn::AnyElement mention_menu(Composer& composer, std::vector<Persona> const& options, theme::Theme const& theme, Cx& cx)
{
    theme::Palette const& palette = theme.palette();
    // Already clamped by the lens, so as long as `options` isn't empty one row is lit, even when
    // the stored index lies past the end of a shortened list.
    auto const highlighted = composer.lens.highlighted();
    vorn::Div menu = ui::context_menu::menu_surface(cx)
                         .id("chat-lens-mentions")
                         .aria([](vorn::AriaProperties& aria) {
                             aria.role = vorn::A11yRole::ListBox;
                             aria.label = util::SharedString::from_static("Lens personas");
                         })
                         .w(px(180))
                         .flex()
                         .flex_col();
    // Counted by index because `lens.highlight` is a position in this same list, and the hover
    // handler writes it back.
    for (std::size_t index = 0; index < options.size(); ++index) {
        Persona const persona = options[index];
        bool const lit = highlighted == persona;
        // The id comes from the persona's name, not its position, so a row keeps its identity when
        // typing shortens the list above it.
        vorn::Div row = ui::type_style(vorn::div()
                                           .id(vorn::ElementId(util::SharedString(fmt::format("chat-lens-option-{}", api::lens::name(persona)))))
                                           .aria([&](vorn::AriaProperties& aria) {
                                               aria.role = vorn::A11yRole::ListBoxOption;
                                               // The label views a string literal in a constant
                                               // table, so it stays valid however long the element
                                               // keeps it.
                                               aria.label = util::SharedString::from_static(label(persona));
                                               // Tells a screen reader which row Enter would
                                               // choose; on screen just the background shows it.
                                               aria.selected = lit;
                                           })
                                           .flex()
                                           .flex_row()
                                           .items_center()
                                           .gap(rems(0.5f))
                                           .min_h(rems(1.75f))
                                           .p_x(rems(0.5f))
                                           .rounded(rems(0.5f))
                                           .cursor_pointer()
                                           .text_color(palette.*colours::text),
                                       chip_type, theme)
                             .child(chat::lens::avatar(persona, 0.875f))
                             .child(util::SharedString::from_static(label(persona)))
                             .on_hover([self = cx.weak_entity(), index](bool hovered, vorn::Window&, vorn::App& app) {
                                 // Leaving a row keeps its highlight, so the arrow keys carry on
                                 // from where the pointer was.
                                 if (!hovered) {
                                     return;
                                 }
                                 (void)self.update(app, [&](Composer& composer, Cx& cx) {
                                     // Pointer and keyboard share one highlight, so Enter chooses
                                     // the row last hovered. The comparison saves a redraw when
                                     // that row is already lit.
                                     if (composer.lens.highlight != index) {
                                         composer.lens.highlight = index;
                                         cx.notify();
                                     }
                                 });
                             })
                             .on_click(on_composer(cx, [persona](Composer& composer, vorn::Window&, Cx& cx) { composer.choose_persona(persona, cx); }));
        if (lit) {
            // The builder calls take over the element and return it, so the result has to be
            // assigned back, or `row` would be left moved-from.
            row = std::move(row).bg(palette.*ui::roles::row_highlight);
        }
        menu = std::move(menu).child(std::move(row));
    }
    // The absolute wrapper takes no room in the chip, so opening the menu doesn't widen it, and
    // its zero offsets put the local origin at the chip's corner. This relies on the query chip
    // being `relative`. Near a window edge the menu is shifted to keep an 8 px margin.
    return vorn::into_any_element(vorn::div().absolute().top(px(0)).left(px(0)).child(
        vorn::deferred(vorn::anchored()
                           .anchor(vorn::AnchorCorner::BottomLeft)
                           .position_mode(vorn::AnchoredPositionMode::LocalSpace)
                           .position({px(0), px(-8)})
                           .snap_to_window_with_margin(vorn::Edges<vorn::Pixels>::all(px(8)))
                           .child(std::move(menu)))
            .with_priority(ui::menu_slot::host_priority)));
}

}  // namespace lens_look

// The shape shared by the audience, persona and query chips; callers add colours and content. The
// radius of 11 px is half the height of 22 px, which makes the ends fully round.
vorn::Div chip(theme::Theme const& theme)
{
    return ui::type_style(vorn::div().flex().flex_row().flex_none().items_center().h(px(22)).p_x(rems(0.5f)).rounded(px(11)),
                          lens_look::chip_type, theme);
}

// The common frame of the end, audience and policy buttons. `label` is only the spoken name; the
// visible text, icons and click handler are added by the caller.
vorn::Div mode_button(vorn::ElementId id, util::SharedString label, bool selected, theme::Theme const& theme)
{
    theme::Palette const& palette = theme.palette();
    // Copied out of the palette because the hover callback keeps it by value and doesn't depend on
    // the theme reference.
    vorn::Hsla const fill = palette.*lens_look::colours::hover_fill;
    vorn::Div button = ui::type_style(vorn::div()
                                          .id(std::move(id))
                                          .aria([&](vorn::AriaProperties& aria) {
                                              aria.role = vorn::A11yRole::Button;
                                              aria.label = std::move(label);
                                          })
                                          .relative()
                                          .flex()
                                          .flex_row()
                                          .flex_none()
                                          .items_center()
                                          .gap(rems(0.25f))
                                          .h(rems(1.5f))
                                          .p_x(rems(0.25f))
                                          .rounded(px(12))
                                          .border(px(1))
                                          .border_color(vorn::Hsla{})
                                          .text_color(palette.*lens_look::colours::text)
                                          .cursor_pointer()
                                          .hover([fill](vorn::StyleRefinement s) {
                                              s.background = vorn::solid_background(fill);
                                              return s;
                                          }),
                                      lens_look::button_type, theme);
    // The same fill as on hover, so a button whose menu is open keeps that look after the pointer
    // has moved into the menu.
    if (selected) {
        button = std::move(button).bg(fill);
    }
    return button;
}

// Doesn't ask whether the lens is active: called without personas, it still draws the row, with an
// empty avatar group. Deciding when to show it is up to the caller.
vorn::AnyElement render_lens_row(Composer& composer, theme::Theme const& theme, vorn::Context<Composer>& cx)
{
    theme::Palette const& palette = theme.palette();
    // Used during this call only. The click handlers don't capture it but are given the composer
    // again when they run, long after this reference has ended.
    Lens const& lens = composer.lens;
    // Follows the split in `Lens::turn_mode`, so the row shows the part of the choices that the
    // turn will carry.
    bool const reactions = lens.policy == RoundPolicy::ReaderReactions;

    // Passed as not selected because it opens no menu; a press ends the lens at once. The cross
    // inside is a plain icon without a handler, so the whole button is one target.
    vorn::Div end = mode_button("chat-lens-end", util::SharedString::from_static("Remove Lens mode"), false, theme)
                        .child(ui::icon::Icon{ui::icon::IconName::LensMode, 0.875f, palette.*lens_look::colours::text})
                        .child(util::SharedString::from_static("Lens"))
                        .child(vorn::div()
                                   .size(rems(0.75f))
                                   .rounded_full()
                                   .flex()
                                   .items_center()
                                   .justify_center()
                                   .child(ui::icon::Icon{ui::icon::IconName::Close, 0.75f, palette.*lens_look::colours::text}))
                        .on_click(on_composer(cx, [](Composer& composer, vorn::Window&, lens_look::Cx& cx) { composer.end_lens(cx); }));
    vorn::Div group = vorn::div()
                          .flex()
                          .flex_row()
                          .items_center()
                          .gap(rems(0.25f))
                          .child(std::move(end))
                          .child(vorn::div().w(px(1)).h(rems(0.875f)).rounded_full().bg(palette.*lens_look::colours::border));
    if (reactions) {
        // Used for both the visible text and the spoken name, so they can't differ: "Book club
        // readers" is announced as "Reader audience: Book club readers".
        std::string_view const audience = label(lens.audience);
        group = std::move(group).child(
            mode_button("chat-lens-audience", util::SharedString(fmt::format("Reader audience: {}", audience)),
                        composer.menu_open(ComposerMenu::LensAudience), theme)
                .child(util::SharedString::from_static(audience))
                .child(lens_look::chevron(palette))
                .child(composer.anchors.probe(util::SharedString::from_static("chat-lens-audience")))
                .on_click(on_composer(cx, [](Composer& composer, vorn::Window& window, lens_look::Cx& cx) {
                    composer.open_lens_menu(ComposerMenu::LensAudience, window, cx);
                })));
    } else {
        // The avatars stand close together without visible names, so the group's label lists them
        // all for a screen reader.
        vorn::Div avatars = vorn::div()
                                .id("chat-lens-personas")
                                .aria_label(util::SharedString(fmt::format("Selected Lens personas: {}", lens_look::labels(lens.personas))))
                                .flex()
                                .flex_row()
                                .items_center()
                                .h(rems(1.5f))
                                .p_x(rems(0.5f));
        bool first = true;
        for (Persona persona : lens.personas) {
            // The border has the colour of a raised surface, which sets overlapping avatars apart
            // from each other.
            vorn::Div ring = vorn::div()
                                 .flex_none()
                                 .size(rems(1.0f))
                                 .rounded_full()
                                 .border(px(1))
                                 .border_color(palette.*lens_look::colours::surface_raised)
                                 .overflow_hidden()
                                 .flex()
                                 .items_center()
                                 .justify_center()
                                 .child(chat::lens::avatar(persona, 0.875f));
            if (!first) {
                // Pulls each avatar after the first 4 px over the one before. With a rem of 16 px,
                // three personas take 16 + 12 + 12 = 40 px. The first has no margin, or it would
                // slide out of the group's padding.
                ring = std::move(ring).ml(px(-4));
            }
            first = false;
            avatars = std::move(avatars).child(std::move(ring));
        }
        group = std::move(group).child(std::move(avatars));
    }
    // Read for either kind of lens, since the policy button is also the way out of reader
    // reactions.
    std::string_view const mode = label(lens.policy);
    // The group sits at the left and the policy button at the right. When the composer is too
    // narrow for both, the button wraps to a line of its own instead of being squeezed.
    return vorn::into_any_element(
        vorn::div()
            .flex()
            .flex_row()
            .flex_wrap()
            .items_center()
            .justify_between()
            .gap(rems(0.25f))
            .min_h(rems(1.5f))
            .p_x(rems(0.625f))
            .child(std::move(group))
            .child(mode_button("chat-lens-policy", util::SharedString(fmt::format("Lens response mode: {}", mode)),
                               composer.menu_open(ComposerMenu::LensPolicy), theme)
                       .child(util::SharedString::from_static(mode))
                       .child(lens_look::chevron(palette))
                       .child(composer.anchors.probe(util::SharedString::from_static("chat-lens-policy")))
                       .on_click(on_composer(cx, [](Composer& composer, vorn::Window& window, lens_look::Cx& cx) {
                           composer.open_lens_menu(ComposerMenu::LensPolicy, window, cx);
                       }))));
}

std::optional<vorn::AnyElement> render_lens_chips(Composer& composer, vorn::Window&, vorn::Context<Composer>& cx)
{
    Lens const& lens = composer.lens;
    // An open mention is enough to draw the line: while the first persona is being typed the lens
    // isn't active yet, but the query and its menu must show.
    if (!lens.active() && !lens.query) {
        return std::nullopt;
    }
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    vorn::Div row = vorn::div().flex().flex_row().flex_wrap().items_center().gap(rems(0.25f));
    // One chip stands for the whole audience and has no remove control. Personas still stored in
    // the lens aren't drawn, just as `turn_mode` leaves them out.
    if (lens.policy == RoundPolicy::ReaderReactions) {
        row = std::move(row).child(chip(theme)
                                       .bg(palette.*lens_look::colours::surface_sunken)
                                       .text_color(palette.*lens_look::colours::text)
                                       .child(util::SharedString::from_static(label(lens.audience))));
    } else {
        // Drawn in the order they were chosen, because `choose` appends to the end.
        for (Persona persona : lens.personas) {
            // This name goes into the element ids, while `label` gives the words that are shown
            // and spoken.
            std::string_view const key = api::lens::name(persona);
            // The colours are looked up by the enum's value, so the order of `Persona` matters to
            // the theme as well as to the labels.
            theme::ChipColours const colours = theme::persona_chip(static_cast<std::size_t>(persona), theme.is_dark);
            // Serves as both the element id and the hover group. As it differs for each persona,
            // pointing at one chip reveals that chip's remove control and not its neighbours'.
            util::SharedString const group_name(fmt::format("chat-lens-persona-{}", key));
            // The button shows just a cross, so its spoken name has to say what goes, as in
            // "Remove Poet persona".
            ui::icon_button::IconButton remove(vorn::ElementId(util::SharedString(fmt::format("chat-lens-remove-{}", key))),
                                               util::SharedString(fmt::format("Remove {} persona", label(persona))),
                                               ui::icon::IconName::Close);
            remove.icon_size = 0.75f;
            remove.size = ui::ControlSize::Tiny;
            // The persona is captured by value because the click comes after the loop has ended.
            remove.on_click = on_composer(cx, [persona](Composer& composer, vorn::Window& window, lens_look::Cx& cx) {
                composer.remove_persona(persona, window, cx);
            });
            // The later calls replace the height and radius set by `chip`: 1.5 rem and 12 px
            // instead of 22 px and 11 px. The right padding is dropped because the remove control
            // fills that end.
            row = std::move(row).child(chip(theme)
                                           .id(vorn::ElementId(group_name))
                                           .group(group_name)
                                           .h(rems(1.5f))
                                           .rounded(px(12))
                                           .gap(rems(0.25f))
                                           .pr(px(0))
                                           .bg(colours.background)
                                           .text_color(colours.text)
                                           .child(chat::lens::avatar(persona, 0.875f))
                                           .child(util::SharedString::from_static(label(persona)))
                                           .child(vorn::div()
                                                      .invisible()
                                                      .group_hover(group_name, [](vorn::StyleRefinement s) {
                                                          // The control is hidden rather than left out, so it
                                                          // keeps its place and the chip doesn't change width
                                                          // when the pointer enters.
                                                          s.visibility = vorn::Visibility::Visible;
                                                          return s;
                                                      })
                                                      .child(std::move(remove))));
        }
    }
    // Comes after the chosen personas, and is drawn under either policy. The lens stores the query
    // without its "@", so the sign is added here: "po" shows as "@po", and a mention just opened
    // as "@".
    if (lens.query) {
        vorn::Div query = chip(theme)
                              .id("chat-lens-query")
                              .relative()
                              .bg(palette.*lens_look::colours::surface_sunken)
                              .text_color(palette.*lens_look::colours::text)
                              .child(util::SharedString(fmt::format("@{}", *lens.query)));
        // When no persona matches, the chip stays without a menu, so the writer still sees what
        // was typed and can delete it. The check also keeps an empty list box from being drawn.
        if (auto const options = lens.options(); !options.empty()) {
            query = std::move(query).child(lens_look::mention_menu(composer, options, theme, cx));
        }
        row = std::move(row).child(std::move(query));
    }
    return vorn::into_any_element(std::move(row));
}

}  // namespace workspace::chat::composer::lens::view
