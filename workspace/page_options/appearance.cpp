// The page appearance panel.

#include "workspace/page_options/appearance.h"

#include <string>

#include "editor/typography.h"
#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/icon/icon.h"
#include "ui/icon_button.h"
#include "ui/menu_row.h"
#include "ui/menu_slot.h"
#include "ui/motion/motion.h"
#include "ui/roles.h"
#include "ui/select.h"
#include "ui/switch.h"
#include "ui/type_styled.h"
#include "ui/vael_target.h"
#include "vorn/elements/deferred.h"
#include "vorn/elements/text.h"

namespace workspace::page_options::appearance {

namespace {

using editor::appearance::Appearance;
using vorn::px;
using vorn::rems;

// Above the popup that holds it, which the workspace draws deferred too.
constexpr std::size_t list_priority = ui::menu_slot::above_dialogs_priority + 1;
constexpr ui::motion::Timing list_timing{{0.16f, 1.0f, 0.3f, 1.0f}, std::chrono::milliseconds(220)};
constexpr ui::motion::Motion list_entrance{{0.0f, 0.95f, 2.0f, ui::motion::Origin::Top}, ui::motion::resting};

// Ends a left press here, so that the handlers of enclosing elements do not see it. The panel's
// handler closes the open list on a press. If a press on the trigger of an open Font list got that
// far, `open_select` would be empty by the time of the click, and `toggle_select` would open the
// list again instead of closing it.
void stop(vorn::MouseDownEvent const&, vorn::Window&, vorn::App& app) { app.stop_propagation(); }

// Builds the open list from the inside out: a menu surface with one row per choice, the entrance
// animation around it, then the target, and last a deferred wrapper that places it under the
// trigger. `value` is the index of the choice to mark as current.
vorn::AnyElement open_list(Select const& select, std::uint8_t value, ui::anchors::Anchors const& anchors,
                           vorn::Context<PageOptions>& cx)
{
    // `PageOptions::pressed_outside` looks the list's bounds up by the probe's name,
    // "appearance-choices". If the two names differed, a press on a part of the list beyond the
    // menu would count as outside and close the whole menu.
    vorn::Div list = ui::context_menu::menu_surface(cx)
                         .id("appearance-choices")
                         .relative()
                         .role(vorn::A11yRole::Menu)
                         .child(anchors.probe("appearance-choices"));
    for (std::size_t i = 0; i < select.choices.size(); ++i) {
        // The look and the editor's actions carry a choice as one byte, so a list can hold at most
        // 256 choices.
        auto const index = static_cast<std::uint8_t>(i);
        list = std::move(list).child(render_choices(select, index, index == value, cx));
    }
    // The id includes the select's own, for example "choices-appearance-font", so that the three
    // lists do not share one animation id when one opens in place of another.
    vorn::AnyElement moving = ui::motion::animate(vorn::ElementId(util::SharedString("choices-" + std::string(select.id))),
                                                  std::move(list), list_entrance, list_timing, cx->reduced_motion);
    // The offsets count from the trigger's container, which is `relative` and 10 rems wide. With
    // `right` at 0 the right edges meet and a wider list grows to the left: the Font list, 12.25
    // rems wide, reaches 2.25 rems past the container, while the 7.75 rem lists end 2.25 rems
    // short of its left edge.
    return vorn::into_any_element(
        vorn::deferred(vorn::div()
                           .absolute()
                           .top(rems(1.9375f))
                           .right(px(0))
                           .w(rems(select.list_width))
                           .on_mouse_down(vorn::MouseButton::left(), stop)
                           .child(ui::vael_target::VaelTarget(select.list_target, std::move(moving))
                                      .label(util::SharedString::from_static(select.list_description))))
            .with_priority(list_priority));
}

}  // namespace

// The result is an index into `select.choices`. It is passed on as the look holds it, without a
// range check; `render_select` does the clamping for the label it shows.
std::uint8_t current(Select const& select, Appearance const& look)
{
    switch (select.index) {
    case SelectIndex::Font:
        return look.font;
    case SelectIndex::Size:
        return look.text_size;
    case SelectIndex::Width:
        return look.text_width;
    }
    // Reached only with a value outside the three enumerators, which then reads as the first
    // choice.
    return 0;
}

// Returns a `Div` and not a finished element because callers still append to it. `justify_between`
// puts the label and the control at opposite ends only while there are two children, so a caller
// with several controls wraps them in one element first, as `render_alignment` does with its
// buttons.
vorn::Div row(util::SharedString label, vorn::App& app)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    return vorn::div()
        .flex()
        .flex_row()
        .items_center()
        .justify_between()
        .gap(rems(0.5f))
        .min_h(rems(2.25f))
        .child(vorn::div()
                   .font(theme.faces.sans)
                   .text_size(rems(0.875f))
                   .font_weight(vorn::font_weight_normal)
                   .text_color(theme.palette().*ui::roles::text_muted)
                   .child(std::move(label)));
}

// `index` must be below `select.choices.size()`, since the span is read without a check;
// `open_list` keeps to that by looping over the same span.
vorn::AnyElement render_choices(Select const& select, std::uint8_t index, bool is_current, vorn::Context<PageOptions>& cx)
{
    std::string_view const label = select.choices[index];
    // The id comes from the label, so the labels within one select must differ. The "size-" prefix
    // also keeps a size apart from a font or width choice that has the same label.
    std::string const id = select.index == SelectIndex::Size ? "size-" + std::string(label) : std::string(label);
    // The click handler runs after this function has returned, so it takes the enumerator and the
    // index by value rather than holding on to `select`.
    SelectIndex const which = select.index;
    ui::menu_row::MenuRow choice =
        ui::menu_row::MenuRow(vorn::ElementId(util::SharedString(id)), util::SharedString::from_static(label))
            .selected(is_current)
            .checked(is_current)
            .on_click(cx.listener<vorn::ClickEvent>(
                [which, index](PageOptions& options, vorn::ClickEvent const&, vorn::Window& window, vorn::Context<PageOptions>& cx) {
                    // Closes the list and sends the editor's action; the mark moves when a later
                    // frame reads the changed look.
                    options.choose_value(which, index, window, cx);
                }));
    // The same index picks the label and the face, so `font_labels` and `EditorFonts` must keep
    // one order. Where the fonts global is not set, the row stays in its usual font.
    if (which == SelectIndex::Font) {
        // Each font shows itself.
        if (auto const* fonts = cx->try_global<editor::typography::EditorFonts>()) {
            choice = std::move(choice).font(fonts->of(index));
        }
    }
    return vorn::into_any_element(std::move(choice));
}

// Draws from the caller's values alone: `value` comes from the look, `open_select` from the menu.
// A click changes nothing here; it updates `PageOptions`, and the next frame shows the result.
vorn::AnyElement render_select(Select const& select, std::uint8_t value, std::optional<SelectIndex> open_select,
                               ui::anchors::Anchors const& anchors, vorn::Window&, vorn::Context<PageOptions>& cx)
{
    // An empty optional equals no enumerator, so with nothing open all three selects draw closed.
    bool const open = open_select == select.index;
    // Keeps the label lookup in range: with three choices, a value of 7 shows choice 2, the last
    // one. The list must have at least one choice, because `size() - 1` wraps round on an empty
    // one.
    std::uint8_t const shown = value < select.choices.size() ? value : static_cast<std::uint8_t>(select.choices.size() - 1);
    ui::select::Select trigger(vorn::ElementId(util::SharedString::from_static(select.id)), util::SharedString::from_static(select.label),
                               util::SharedString::from_static(select.choices[shown]));
    trigger.open = open;
    SelectIndex const which = select.index;
    trigger.on_click = cx.listener<vorn::ClickEvent>(
        [which](PageOptions& options, vorn::ClickEvent const&, vorn::Window&, vorn::Context<PageOptions>& cx) {
            // Opening one select closes another without further work, since `open_select` holds a
            // single value.
            options.toggle_select(which, cx);
        });
    // The trigger's container holds the list too, and keeps presses on either from the panel,
    // whose own press handling would close the list again.
    vorn::Div container = vorn::div()
                              .relative()
                              .w(rems(10.0f))
                              .on_mouse_down(vorn::MouseButton::left(), stop)
                              .child(ui::vael_target::VaelTarget(select.target, std::move(trigger))
                                         .label(util::SharedString::from_static(select.description))
                                         .on(open));
    // The list is built only while open and sits inside the container, which gives it its position
    // and makes it vanish with the frame after `open_select` is cleared.
    if (open) {
        container = std::move(container).child(open_list(select, value, anchors, cx));
    }
    return vorn::into_any_element(row(util::SharedString::from_static(select.label), cx).child(std::move(container)));
}

// Has no state in `PageOptions`, unlike the selects: the button's position in `alignments` is
// itself the value sent to the editor, so the order of that array must match what `SetTextAlign`
// expects.
vorn::AnyElement render_alignment(std::uint8_t current, vorn::Context<PageOptions>& cx)
{
    vorn::Div buttons = vorn::div().flex().flex_row().items_center().gap(rems(0.375f));
    for (std::size_t i = 0; i < alignments.size(); ++i) {
        auto const index = static_cast<std::uint8_t>(i);
        util::SharedString const label = util::SharedString::from_static(alignments[i].label);
        ui::icon_button::IconButton button(vorn::ElementId(label), label, alignments[i].icon);
        // At most one button is toggled; a `current` of 4 or more leaves all four plain.
        button.toggled = index == current;
        // A plain lambda is enough here, because the click changes nothing in the menu and needs
        // no `PageOptions`.
        button.on_click = [index](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
            window.dispatch_action(std::make_unique<editor::appearance::SetTextAlign>(index), app);
        };
        buttons = std::move(buttons).child(std::move(button));
    }
    return vorn::into_any_element(row(util::SharedString::from_static("Align"), cx).child(std::move(buttons)));
}

// `shown` only decides how the switch is drawn. The click does not flip it; the switch turns over
// when a later frame passes in the changed look.
vorn::AnyElement render_word_count(bool shown, vorn::Context<PageOptions>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();
    vorn::Hsla const hover = palette.*ui::roles::fill_hover_alt;
    vorn::Hsla const pressed = palette.*ui::roles::fill_pressed;
    return vorn::into_any_element(
        vorn::div()
            .id("word-count-toggle")
            .flex()
            .flex_row()
            .items_center()
            .justify_between()
            .w_full()
            .min_h(rems(2.0f))
            .p_x(rems(0.5f))
            .rounded(rems(0.5f))
            .cursor_pointer()
            .hover([&](vorn::StyleRefinement s) {
                s.background = vorn::solid_background(hover);
                return s;
            })
            .active([&](vorn::StyleRefinement s) {
                s.background = vorn::solid_background(pressed);
                return s;
            })
            // The switch has no handler of its own: the whole row takes the click.
            .on_click([](vorn::ClickEvent const&, vorn::Window& window, vorn::App& app) {
                // The action carries no value, so the new state is left to its handler and does
                // not depend on what this frame showed.
                window.dispatch_action(std::make_unique<editor::appearance::ToggleWordCount>(), app);
            })
            .child(vorn::div()
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(rems(0.5f))
                       .font(theme.faces.sans)
                       .text_size(rems(0.875f))
                       .font_weight(vorn::FontWeight{500.0f})
                       .text_color(palette.*ui::roles::text)
                       .child(ui::icon::Icon{ui::icon::IconName::WordCount, 0.875f, palette.*ui::roles::text_muted})
                       .child(util::SharedString::from_static("Word count")))
            .child(ui::switch_::Switch("word-count-switch", util::SharedString::from_static("Word count"), shown)));
}

// Runs while `appearance_open` is set, as a child of the menu's root, so a press on the panel does
// not count as outside the menu.
vorn::AnyElement render(PageOptions const& options, vorn::Window& window, vorn::Context<PageOptions>& cx)
{
    // One copy of the look serves the whole panel, so its rows agree with each other within a
    // frame.
    Appearance const look = cx.global<Appearance>();
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    theme::Palette const& palette = theme.palette();

    vorn::Div controls = vorn::div().flex().flex_col().gap(rems(0.25f));
    // The rows read Font, Size, Align, Width. Alignment sits between `selects[1]` and
    // `selects[2]`, so a select's index is not its row's position.
    controls = std::move(controls)
                   .child(render_select(selects[0], current(selects[0], look), options.open_select, options.anchors, window, cx))
                   .child(render_select(selects[1], current(selects[1], look), options.open_select, options.anchors, window, cx))
                   .child(render_alignment(look.text_align, cx))
                   .child(render_select(selects[2], current(selects[2], look), options.open_select, options.anchors, window, cx));

    // Presses on a select or its list are stopped before they get here. The word count row does
    // not stop them, so pressing it closes an open list first, and the click that follows still
    // toggles the count.
    vorn::Div panel = ui::context_menu::menu_surface(cx)
                          .id("appearance-panel")
                          .role(vorn::A11yRole::Dialog)
                          .aria_label(util::SharedString::from_static("Appearance settings"))
                          .w(rems(16.0f))
                          .p(rems(0.5f))
                          .gap(rems(0.0f))
                          .on_mouse_down(vorn::MouseButton::left(), cx.listener<vorn::MouseDownEvent>(
                                                                        [](PageOptions& o, vorn::MouseDownEvent const&, vorn::Window&,
                                                                           vorn::Context<PageOptions>& cx) { o.close_choices(cx); }))
                          .child(std::move(controls))
                          .child(vorn::div().h(px(1)).m_y(rems(0.5f)).m_x(rems(0.25f)).bg(palette.*ui::roles::separator))
                          .child(render_word_count(look.show_word_count, cx));

    // Lined up with the Appearance row as the last frame drew it.
    float top = 0.0f;
    // Both bounds come from probes drawn with the menu, and either may be missing; `top` then
    // stays 0 and the panel starts level with the menu.
    auto const row = options.anchors.get("appearance-row");
    auto const menu = options.anchors.get("page-options-menu");
    if (row && menu) {
        // Turns the row's position into a distance from the menu's top, less a quarter rem. With
        // the row at 300, the menu at 40 and a rem of 16 pixels this gives 300 - 40 - 4 = 256.
        top = row->top().value - menu->top().value - window.rem_size().value / 4.0f;
    }
    // The menu's root lays its children out from right to left, so the panel's right side faces
    // the menu, and the negative right margin draws it 6 pixels over the menu's edge.
    return vorn::into_any_element(vorn::div().mt(px(top)).mr(px(-6)).child(std::move(panel)));
}

}  // namespace workspace::page_options::appearance
