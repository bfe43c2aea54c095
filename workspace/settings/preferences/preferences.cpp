// The Preferences section.

#include "workspace/settings/preferences/preferences.h"

#include <fmt/format.h>

#include "editor/appearance.h"
#include "editor/typography.h"
#include "ui/popup_opening.h"
#include "vorn/elements/text.h"
#include "theme/actions.h"
#include "theme/theme.h"
#include "ui/context_menu.h"
#include "ui/select.h"
#include "ui/switch.h"
#include "ui/vael_target.h"
#include "vorn/window/window.h"
#include "workspace/settings/layout.h"

namespace workspace::settings::preferences {

namespace {

namespace appearance = editor::appearance;
using util::SharedString;
using vorn::px;
using vorn::rems;

// Gives the raw stored index, without checking it against the label tables. Callers that index a
// table with it clamp it first; a value outside the enum falls through the switch and gives 0.
std::uint8_t held(Choice choice, appearance::Appearance const& a)
{
    switch (choice) {
    case Choice::Font: return a.font;
    case Choice::Size: return a.text_size;
    case Choice::LineHeight: return a.line_height;
    case Choice::Alignment: return a.text_align;
    case Choice::TextWidth: return a.text_width;
    }
    return 0;
}

// A label's place in the result is the index that the matching action carries and that held()
// returns, so the order of these tables must agree with the stored settings.
std::vector<std::string> labels_of(Choice choice)
{
    auto copy = [](auto const& labels) { return std::vector<std::string>(labels.begin(), labels.end()); };
    switch (choice) {
    case Choice::Font: return copy(appearance::font_labels);
    case Choice::Size: {
        std::vector<std::string> sizes;
        for (auto const size : appearance::text_size_labels) {
            // The sizes are bare values in their table, so the unit is added here: an entry of 16
            // would read "16px".
            sizes.push_back(fmt::format("{}px", size));
        }
        return sizes;
    }
    case Choice::LineHeight: return copy(appearance::line_height_labels);
    case Choice::Alignment: return copy(appearance::text_align_labels);
    case Choice::TextWidth: return copy(appearance::text_width_labels);
    }
    return {};
}

// Each choice has its own action type, so the switch picks the type and the index travels inside
// it. The menu is passed by value and moved through, so the caller must take the returned menu
// back.
ui::context_menu::ContextMenu with_option(ui::context_menu::ContextMenu menu, Choice choice, std::uint8_t index, SharedString label,
                                          bool checked)
{
    switch (choice) {
    case Choice::Font: return std::move(menu).option(std::move(label), checked, appearance::SetFont(index));
    case Choice::Size: return std::move(menu).option(std::move(label), checked, appearance::SetTextSize(index));
    case Choice::LineHeight: return std::move(menu).option(std::move(label), checked, appearance::SetLineHeight(index));
    case Choice::Alignment: return std::move(menu).option(std::move(label), checked, appearance::SetTextAlign(index));
    case Choice::TextWidth: return std::move(menu).option(std::move(label), checked, appearance::SetTextWidth(index));
    }
    return menu;
}

// Returns a reference either to the app's global or, while none is set, to one default object.
// That object is static because the reference outlives this call.
appearance::Appearance const& current_appearance(vorn::App const& app)
{
    static appearance::Appearance const defaults;
    auto const* set = app.try_global<appearance::Appearance>();
    return set ? *set : defaults;
}

}  // namespace

Preferences::Preferences(vorn::Context<Preferences>& cx) : focus_handle_(cx.focus_handle())
{
    // Choosing an option does not touch the pane directly. Its action changes the global
    // elsewhere, and this observer then asks for a render, which refreshes the select labels and
    // the preview.
    appearance_observer_ = cx.observe_global<appearance::Appearance>([](Preferences&, vorn::Context<Preferences>& cx) { cx.notify(); });
}

void Preferences::open_options(Choice choice, vorn::Window& window, vorn::Context<Preferences>& cx)
{
    // Indexes by the enum's value, so choices must list its rows in the order of Choice. With two
    // rows swapped, a click on one select would place its menu at the other.
    ChoiceRow const& row = choices[static_cast<std::size_t>(choice)];
    auto const bounds = anchors_.get(row.id);
    if (!bounds) {
        return;  // not laid out yet
    }
    // Read once, as the menu opens, and captured by value below. The menu builder therefore needs
    // no reference to the pane or to the appearance global.
    std::uint8_t const current = held(choice, current_appearance(cx));
    open_menu(choice, ui::menu_slot::Placement::below(*bounds),
              [choice, current](ui::context_menu::ContextMenu menu, vorn::Window&, vorn::App&) {
                  auto const labels = labels_of(choice);
                  for (std::size_t i = 0; i < labels.size(); ++i) {
                      auto const index = static_cast<std::uint8_t>(i);
                      // The index is compared unclamped, so a stored value past the last label
                      // ticks no option, although the select itself shows the last label.
                      menu = with_option(std::move(menu), choice, index, SharedString(labels[i]), index == current);
                  }
                  return menu;
              },
              window, cx);
}

vorn::AnyElement Preferences::render_choice(ChoiceRow const& row, vorn::Window& window, vorn::Context<Preferences>& cx)
{
    auto const labels = labels_of(row.choice);
    std::uint8_t const index = held(row.choice, current_appearance(cx));
    ui::select::Select select(vorn::ElementId(SharedString(row.id)), SharedString(row.title),
                              SharedString(labels[std::min<std::size_t>(index, labels.size() - 1)]));
    // One slot serves all five selects, so the owner has to match as well; otherwise each select
    // would look open whenever one of them was.
    select.open = menus_.open && menus_.open->owner == row.choice;
    // Captures the choice by value rather than the row reference, since the listener runs after
    // this call has returned.
    select.on_click = cx.listener<vorn::ClickEvent>([choice = row.choice](Preferences& pane, vorn::ClickEvent const&, vorn::Window& window,
                                                                          vorn::Context<Preferences>& cx) {
        pane.open_options(choice, window, cx);
    });
    // The select and the probe share one wrapper, and the probe is registered under row.id, the
    // key open_options looks up. Without it that lookup would find no bounds and the menu would
    // not open.
    return vorn::into_any_element(vorn::div()
                                      .relative()
                                      .flex_none()
                                      .w(rems(12.0f))
                                      .child(std::move(select).render(window, cx))
                                      .child(anchors_.probe(SharedString(row.id))));
}

vorn::AnyElement Preferences::render_preview(vorn::Window& window, vorn::Context<Preferences>& cx)
{
    theme::Theme const& theme = theme::ActiveTheme::theme(cx);
    appearance::Appearance const& a = current_appearance(cx);
    // The pixel tables are written for a rem of 16, and this factor carries them to the window's
    // rem. At a rem of 20 it is 1.25, so a line height of 32 becomes 40.
    float const scale = window.rem_size().value / 16.0f;
    // Each stored index is clamped to its own table, so a value past the end uses the last entry
    // instead of reading outside the array.
    float const size = appearance::text_sizes[std::min<std::size_t>(a.text_size, appearance::text_sizes.size() - 1)] * scale;
    float const line_height = preview_line_heights[std::min<std::size_t>(a.line_height, preview_line_heights.size() - 1)] * scale;
    PreviewWidth const width = preview_widths[std::min<std::size_t>(a.text_width, preview_widths.size() - 1)];
    vorn::Font font = theme.font(theme::type_scale::body);
    // The theme's body font stands in until the editor's fonts are registered as a global.
    if (auto const* fonts = cx->try_global<editor::typography::EditorFonts>()) {
        font = fonts->of(a.font);
    }
    // ch: the advance of "0" in the preview's font and size; half the size when it cannot be measured.
    vorn::TextRun run;
    // The run length has to match the text shaped below, which is the single byte "0".
    run.len = 1;
    run.font = font;
    float ch = window.window_text_system().shape_line(SharedString::from_static("0"), px(size), std::span<vorn::TextRun const>(&run, 1)).width().value;
    // Written as a negated comparison so that a NaN width takes the fallback too, as well as zero
    // and negative ones. At a size of 16 the fallback is 8.
    if (!(ch > 0.0f)) {
        ch = size / 2.0f;
    }
    // The width is a share of the container held between two limits in ch. For the first entry
    // with a ch of 8, the limits are 26 * 8 = 208 and 34 * 8 = 272 px; a container of 400 px asks
    // for 232 and gets it, while one of 600 asks for 348 and is held at 272.
    vorn::Div text = vorn::div()
                         .id("appearance-preview-text")
                         .font(font)
                         .text_size(px(size))
                         .line_height(px(line_height))
                         .text_color(theme.palette().text)
                         .w(vorn::relative(width.share))
                         .min_w(px(width.min_ch * ch))
                         .max_w(px(width.max_ch * ch))
                         .child(SharedString::from_static(preview_text));
    // Justified is previewed as left-aligned text.
    switch (a.text_align) {
    case 1: text = std::move(text).text_center(); break;
    case 2: text = std::move(text).text_right(); break;
    default: text = std::move(text).text_left(); break;
    }
    // The frame has a fixed height and hides what overflows, so a larger font or wider spacing
    // changes the sample without pushing the rows below it up and down. The inner box keeps a
    // minimum height and centres the text column.
    return vorn::into_any_element(
        vorn::div().p(rems(0.5f)).child(vorn::div()
                                            .id("appearance-preview")
                                            .role(vorn::A11yRole::Group)
                                            .aria_label(SharedString::from_static("Editor appearance preview"))
                                            .h(rems(24.0f))
                                            .p_x(rems(3.0f))
                                            .border(px(1))
                                            .border_color(theme.palette().border)
                                            .rounded(rems(0.5f))
                                            .bg(theme.palette().surface)
                                            .overflow_hidden()
                                            .flex()
                                            .items_center()
                                            .justify_center()
                                            .child(vorn::div()
                                                       .flex()
                                                       .justify_center()
                                                       .w_full()
                                                       .min_h(rems(14.25f))
                                                       .p_y(rems(1.125f))
                                                       .child(std::move(text)))));
}

// Builds the whole page anew from the current globals. The selects, switch and preview are
// temporaries of this call; what lasts between renders is the theme control, the anchors, the menu
// slot and the focus handle.
vorn::AnyElement Preferences::render(vorn::Window& window, vorn::Context<Preferences>& cx)
{
    bool const translucent = theme::ActiveTheme::theme(cx).translucent_sidebar;
    ui::switch_::Switch sidebar(vorn::ElementId("translucent-sidebar"), SharedString::from_static("Translucent sidebar"), translucent);
    // The handler dispatches the new value and stores nothing here. The switch takes its position
    // from the theme on the next render, so it cannot drift from the setting. It captures nothing,
    // and so does not depend on the pane's lifetime.
    sidebar.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
        [](bool const& on, vorn::Window& window, vorn::App& app) {
            window.dispatch_action(std::make_unique<theme::SetTranslucentSidebar>(on), app);
        });

    vorn::Div card =
        layout::card(SharedString::from_static("Editor preferences"), cx)
            .child(layout::row(false, cx)
                       .child(layout::row_copy(SharedString::from_static("Theme"),
                                               SharedString::from_static("Use light, dark, or match your system"), cx))
                       .child(ui::vael_target::VaelTarget("settings.theme", theme_control_.render(window, cx))
                                  .label(SharedString::from_static("Choose light, dark, or system appearance"))))
            .child(layout::row(false, cx)
                       .child(layout::row_copy(SharedString::from_static("Translucent sidebar"),
                                               SharedString::from_static("Let your desktop show softly through the sidebar"), cx))
                       .child(std::move(sidebar).render(window, cx)))
            .child(render_preview(window, cx));
    for (ChoiceRow const& row : choices) {
        // The flag is true just for TextWidth, the final entry of choices. The test names the
        // choice and not the position, so a row added after it means changing this line as well.
        card = std::move(card).child(layout::row(row.choice == Choice::TextWidth, cx)
                                         .child(layout::row_copy(SharedString(row.title), SharedString(row.description), cx))
                                         .child(render_choice(row, window, cx)));
    }
    vorn::Div page = layout::page(SharedString::from_static("Preferences"), cx).track_focus(focus_handle_).child(std::move(card));
    // Open menus are added to the page after the card, not inside the row that opened them, so
    // they are no part of the card's layout. Each is moved out of the returned collection, hence
    // the non-const reference.
    for (auto& menu : menus_.render(ui::menu_slot::host_priority, window, cx)) {
        page = std::move(page).child(std::move(menu));
    }
    return vorn::into_any_element(std::move(page));
}

}  // namespace workspace::settings::preferences
