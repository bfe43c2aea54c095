// The gallery's section of controls.

#include "examples/ui_gallery/controls_section.h"

#include <array>

#include <fmt/format.h>

#include "examples/ui_gallery/parts.h"
#include "theme/theme.h"
#include "ui/button.h"
#include "ui/check_mark.h"
#include "ui/chrome_button.h"
#include "ui/disclosure.h"
#include "ui/error_screen.h"
#include "ui/focus.h"
#include "ui/icon/icon.h"
#include "ui/icon/logo.h"
#include "ui/icon_button.h"
#include "ui/link_text.h"
#include "ui/select.h"
#include "ui/switch.h"
#include "ui/tool_button.h"
#include "ui/type_styled.h"
#include "vorn/elements/text.h"
#include "vorn/window/window.h"

namespace gallery {

namespace {

using vorn::px;
using vorn::rems;
using ui::button::Button;
using ui::button::ButtonVariant;
using ui::icon::IconName;

// The font select steps through these names and font_ is an index into them. They view string
// literals, so a view handed out by font() stays valid after the section is gone.
constexpr std::array<std::string_view, 3> fonts{"Serif", "Sans", "Mono"};

// The ids and labels of the tables below are static texts.
util::SharedString text(char const* s) { return util::SharedString(std::string_view(s)); }

// Rows wrap, so a card narrower than its buttons breaks them onto a second line instead of
// squeezing them into one.
vorn::Div row() { return vorn::div().flex().flex_wrap().items_center().gap(rems(0.5f)); }
vorn::Div column() { return vorn::div().flex().flex_col().gap(rems(0.75f)); }

}  // namespace

// font_ starts at 0 and changes only in the font select's handler, which takes it modulo the size
// of the table, so the index stays in range.
std::string_view ControlsSection::font() const { return fonts[font_]; }

// Builds the whole section anew from its fields on each call. No handler touches the elements: a
// press changes a field through `update`, which notifies, and the next call draws the new state.
// The order of the code matters as well, because tab_order_ is filled while the controls are
// built, so moving a block moves its controls in that list.
vorn::Div ControlsSection::render(vorn::Window& window, vorn::Context<ControlsSection>& cx)
{
    vorn::App& app = cx.app();
    theme::Theme const& theme = theme::ActiveTheme::theme(app);
    theme::Palette const& palette = theme.palette();
    // strip_ alone decides for both entities. They are made together, so the unchecked *tooltip_
    // and *strip_ further down rely on this block having filled the two of them.
    if (!strip_) {
        strip_ = app.new_entity<ui::title_bar::TitleBarStrip>([](auto&) { return ui::title_bar::TitleBarStrip(); });
        // Kept, so that its fade plays once rather than on every frame.
        tooltip_ = app.new_entity<ui::tooltip::Tooltip>([](auto&) { return ui::tooltip::Tooltip("Bold (Ctrl+B)"); });
    }

    // The handlers hold a weak handle, so that a handler kept by an element does not keep the
    // section alive. Once the section is gone the upgrade fails and the press does nothing.
    vorn::WeakEntity<ControlsSection> const self = cx.weak_entity();
    // Turns a change to the section into a callback that needs only the App. The handle and the
    // change are captured by value, since the callback runs long after this render has returned.
    // cx.notify() follows the change; without it the field would be new but the section would not
    // ask to be drawn again.
    auto update = [self](auto f) {
        return [self, f](vorn::App& app) {
            if (auto section = self.upgrade()) {
                app.update_entity(*section, [&](ControlsSection& s, vorn::Context<ControlsSection>& cx) {
                    f(s);
                    cx.notify();
                });
            }
        };
    };
    // Makes a click handler that records `label` and adds one to the count. The label is a
    // std::string of the handler's own. Pressing Save twice and then Skip leaves last_pressed_ at
    // "Skip" and presses_ at 3.
    auto on_press = [&](std::string label) -> ui::press::ClickHandler {
        auto change = update([label](ControlsSection& s) {
            s.last_pressed_ = label;
            ++s.presses_;
        });
        return [change](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { change(app); };
    };
    // Every control Tab reaches goes through here, in the order it is painted. It is built at once,
    // under the section, so that its tab stop is the one recorded.
    tab_order_.clear();
    // The id is read and the tab stop fetched before the control is moved into its own render;
    // after the move neither could be relied on. The entries follow the order of the calls to
    // `stop`, not the place where the element ends up in the tree, so call it in the order the
    // controls are painted.
    auto stop = [&](auto control) {
        tab_order_.push_back({control.id, ui::tab_stop(control.id, window, app)});
        return std::move(control).render(window, app);
    };
    // One label serves twice, as the text on the button and as the name the status line reports. A
    // caller that wants another effect replaces on_click afterwards, as the segments do.
    auto button = [&](char const* id, char const* label, ButtonVariant variant = ButtonVariant::Secondary) {
        Button b(text(id), text(label));
        b.variant = variant;
        b.on_click = on_press(label);
        return b;
    };
    // A disabled or loading button goes in as a plain child and so gets no entry in tab_order_.
    // Both arguments are consumed, which is why callers assign the returned row back to their
    // variable.
    auto add = [&](vorn::Div to, Button b) {
        if (b.disabled || b.loading) {
            return std::move(to).child(std::move(b));
        }
        return std::move(to).child(stop(std::move(b)));
    };

    // Text buttons: the variants, the sizes, then the states and the extras.
    vorn::Div variants = row();
    // The order of this table is both the order on screen and the order in tab_order_. The ids
    // must differ from others in the section, as tests and focus tell the controls apart by them.
    for (auto [id, label, variant] : std::array<std::tuple<char const*, char const*, ButtonVariant>, 4>{{
             {"button-secondary", "Cancel", ButtonVariant::Secondary},
             {"button-primary", "Save", ButtonVariant::Primary},
             {"button-ghost", "Skip", ButtonVariant::Ghost},
             {"button-danger", "Delete", ButtonVariant::Danger},
         }}) {
        variants = add(std::move(variants), button(id, label, variant));
    }
    vorn::Div sizes = row();
    for (auto [id, label, size] : std::array<std::tuple<char const*, char const*, ui::ControlSize>, 5>{{
             {"size-tiny", "Tiny", ui::ControlSize::Tiny},
             {"size-small", "Small", ui::ControlSize::Small},
             {"size-medium", "Medium", ui::ControlSize::Medium},
             {"size-large", "Large", ui::ControlSize::Large},
             {"size-huge", "Huge", ui::ControlSize::Huge},
         }}) {
        // The variant is left at its default, Secondary, so that the five buttons differ in size
        // and label only.
        Button b = button(id, label);
        b.size = size;
        sizes = add(std::move(sizes), std::move(b));
    }
    vorn::Div states = row();
    {
        // `button` gives this one and the loading one a click handler too; what sets them apart is
        // the flag, which also makes `add` leave them out of tab_order_. Of the five in this row,
        // New page, Pill and Muted are recorded.
        Button disabled = button("button-disabled", "Disabled", ButtonVariant::Primary);
        disabled.disabled = true;
        Button loading = button("button-loading", "Publishing", ButtonVariant::Primary);
        loading.loading = true;
        Button leading = button("button-new-page", "New page");
        leading.leading = vorn::into_any_element(ui::icon::Icon{IconName::Plus, 0.875f, palette.text});
        Button pill = button("button-pill", "Pill");
        pill.pill = true;
        Button muted = button("button-muted", "Muted", ButtonVariant::Ghost);
        muted.tone = ui::button::ButtonTone::Muted;
        states = add(std::move(states), std::move(disabled));
        states = add(std::move(states), std::move(loading));
        states = add(std::move(states), std::move(leading));
        states = add(std::move(states), std::move(pill));
        states = add(std::move(states), std::move(muted));
    }
    // A segmented choice: two toggled buttons on a track.
    vorn::Div segmented = vorn::div().flex().gap(rems(0.125f)).p(rems(0.125f)).rounded(rems(0.5f)).bg(palette.control).self_start();
    // Day comes first, then Week. `toggled` compares the stored choice with the segment's own
    // value, so exactly one of the two is on: with week_ false, Day gets false == false, which is
    // true, and Week gets false == true, which is false.
    for (bool week : {false, true}) {
        Button b = button(week ? "segment-week" : "segment-day", week ? "Week" : "Day", ButtonVariant::Ghost);
        b.backdrop = ui::button::ButtonBackdrop::Track;
        b.size = ui::ControlSize::Small;
        b.toggled = week_ == week;
        // Sets the value instead of flipping it, so that pressing the segment already chosen
        // changes nothing.
        auto choose = update([week](ControlsSection& s) { s.week_ = week; });
        // Replaces the handler that `button` installed, so choosing a segment does not count as a
        // press in the status line.
        b.on_click = [choose](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { choose(app); };
        segmented = add(std::move(segmented), std::move(b));
    }
    vorn::Div buttons = column().child(std::move(variants)).child(std::move(sizes)).child(std::move(states)).child(std::move(segmented));

    // Icon buttons, tool buttons and the window chrome's buttons: each one Tab reaches, but the
    // disabled ones.
    vorn::Div icon_buttons = row();
    {
        // The label is what a press reports, not the id: pressing icon-muted shows "Copy". The
        // dark flag is taken from the theme on each render, so it follows a switch of appearance.
        auto icon_button = [&](char const* id, char const* label, IconName icon) {
            ui::icon_button::IconButton b(text(id), text(label), icon);
            b.dark = theme.is_dark;
            b.on_click = on_press(label);
            return b;
        };
        auto bold = icon_button("icon-bold", "Bold", IconName::Bold);
        bold.tooltip = util::SharedString("Bold (Ctrl+B)");
        auto muted = icon_button("icon-muted", "Copy", IconName::Copy);
        muted.tone = ui::icon_button::IconButtonTone::Muted;
        auto raised = icon_button("icon-raised", "Undo", IconName::Undo);
        raised.tone = ui::icon_button::IconButtonTone::Raised;
        auto primary = icon_button("icon-primary", "Send", IconName::ArrowUp);
        primary.primary = true;
        primary.circular = true;
        auto toggled = icon_button("icon-toggled", "Italic", IconName::Italic);
        toggled.toggled = true;
        auto more = icon_button("icon-more", "More", IconName::More);
        more.expanded = false;
        more.disclosure = true;
        auto disabled = icon_button("icon-disabled", "Delete", IconName::Trash);
        disabled.disabled = true;
        auto large = icon_button("icon-large", "Search", IconName::Search);
        large.size = ui::ControlSize::Large;
        large.icon_size = 1.0f;
        // The elements of a braced list are const, so each button is copied once more before it is
        // handed on; `stop` needs one it can move from. The order in the braces is the order
        // painted, and seven of the eight are recorded, all but the disabled one.
        for (auto& b : {bold, muted, raised, primary, toggled, more, disabled, large}) {
            icon_buttons = b.disabled ? std::move(icon_buttons).child(ui::icon_button::IconButton(b))
                                      : std::move(icon_buttons).child(stop(ui::icon_button::IconButton(b)));
        }
    }
    vorn::Div tool_buttons = row();
    {
        ui::tool_button::ToolButton insert("tool-insert", "Insert");
        insert.dark = theme.is_dark;
        insert.leading_icon = IconName::InsertPlus;
        insert.trailing_icon = IconName::ChevronDown;
        insert.expanded = false;
        insert.on_click = on_press("Insert");
        ui::tool_button::ToolButton outline("tool-outline", "Outline");
        outline.dark = theme.is_dark;
        outline.leading_icon = IconName::Outline;
        outline.selected = true;
        outline.on_click = on_press("Outline");
        ui::tool_button::ToolButton canvas("tool-canvas", "Canvas");
        canvas.dark = theme.is_dark;
        canvas.selected = false;
        canvas.marker = true;
        canvas.on_click = on_press("Canvas");
        ui::tool_button::ToolButton primary("tool-primary", "Write");
        primary.dark = theme.is_dark;
        primary.primary = true;
        primary.on_click = on_press("Write");
        ui::tool_button::ToolButton disabled("tool-disabled", "Export");
        disabled.dark = theme.is_dark;
        disabled.disabled = true;
        // Each call in the chain is finished before the next one's argument is evaluated, so the
        // stops are recorded as written: Insert, Outline, Canvas, Write. The disabled Export
        // bypasses `stop`.
        tool_buttons = std::move(tool_buttons)
                           .child(stop(std::move(insert)))
                           .child(stop(std::move(outline)))
                           .child(stop(std::move(canvas)))
                           .child(stop(std::move(primary)))
                           .child(std::move(disabled));
    }
    vorn::Div chrome = row();
    {
        // Of the chrome buttons only this one is given a handler here. Search and Settings are
        // recorded as tab stops, but pressing them leaves the status line as it was.
        ui::chrome_button::ChromeButton sidebar("chrome-sidebar", "Toggle sidebar", IconName::Sidebar);
        sidebar.on_click = on_press("Toggle sidebar");
        ui::chrome_button::ChromeButton selected("chrome-search", "Search", IconName::Search);
        selected.selected = true;
        ui::chrome_button::ChromeButton content("chrome-settings", "Settings", IconName::Settings);
        content.on_content = true;
        ui::chrome_button::ChromeButton disabled("chrome-back", "Back", IconName::ArrowLeft);
        disabled.disabled = true;
        chrome = std::move(chrome)
                     .child(stop(std::move(sidebar)))
                     .child(stop(std::move(selected)))
                     .child(stop(std::move(content)))
                     .child(std::move(disabled));
    }

    // Switches and check marks.
    vorn::Div switches = column();
    {
        ui::switch_::Switch spelling("switch-spelling", "Check spelling", switch_on_);
        // The handler ignores the value it is passed and flips the stored one. switch_on_ is thus
        // the single source, and the next render builds the switch from it.
        auto flip = update([](ControlsSection& s) { s.switch_on_ = !s.switch_on_; });
        spelling.on_change = std::make_shared<std::function<void(bool const&, vorn::Window&, vorn::App&)>>(
            [flip](bool const&, vorn::Window&, vorn::App& app) { flip(app); });
        ui::switch_::Switch off("switch-off", "Read aloud", false);
        ui::switch_::Switch disabled("switch-disabled", "Sync (signed out)", true);
        disabled.disabled = true;
        // Pointers let the loop move each switch out of its variable; a braced list of the
        // switches themselves would hold const copies.
        for (ui::switch_::Switch* s : {&spelling, &off, &disabled}) {
            // The label is copied before the switch is moved. Read inside the call below, it could
            // be taken from a switch already moved from, as the order in which arguments are
            // evaluated is not fixed.
            util::SharedString label = s->label;
            switches = std::move(switches).child(labelled(stop(std::move(*s)), std::move(label), app));
        }
    }
    vorn::Div checks = column();
    {
        // Mark and label share one row with an id, so a handler put on the row answers a click on
        // either. These rows do not go through `stop` and have no entry in tab_order_.
        auto check_row = [&](char const* id, char const* label, ui::check_mark::CheckMark mark) {
            return vorn::div()
                .id(text(id))
                .flex()
                .items_center()
                .gap(rems(0.5f))
                .text_color(palette.text_secondary)
                .child(std::move(mark))
                .child(text(label));
        };
        auto toggle = update([](ControlsSection& s) { s.checked_ = !s.checked_; });
        // Only the first row is live: it draws checked_ and its click flips that field. The other
        // two have fixed marks and get neither the pointer cursor nor a handler.
        checks = std::move(checks)
                     .child(check_row("check-notes", "Show notes", {checked_, false, std::nullopt})
                                .cursor_pointer()
                                .on_click([toggle](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { toggle(app); }))
                     .child(check_row("check-off", "Unchecked", {false, false, std::nullopt}))
                     .child(check_row("check-disabled", "Disabled", {true, true, std::nullopt}));
    }

    // Link text, a disclosure and the selects.
    auto follow = std::make_shared<std::function<void(vorn::Window&, vorn::App&)>>(
        [change = update([](ControlsSection& s) {
             s.last_pressed_ = "Terms";
             ++s.presses_;
         })](vorn::Window&, vorn::App& app) { change(app); });
    // The first link has a handler and counts as a press of "Terms", though the text reads "Terms
    // of Service". The second is given nullptr in place of a handler.
    ui::link_text::LinkText links = ui::link_text::LinkText("links")
                                        .text("By continuing you agree to the\u00a0")
                                        .link("Terms of Service", follow)
                                        .text(" and to the ")
                                        .link("Privacy Policy", nullptr)
                                        .text(", which takes no clicks here.");
    // Its followable link is a stop of its own, between the check marks and the disclosure.
    for (vorn::FocusHandle const& handle : links.tab_stops(window, app)) {
        // These handles come from the text itself and not from `stop`, so the id is written by
        // hand. One name is enough as long as Terms is the only link with a handler.
        tab_order_.push_back({vorn::ElementId("link-terms"), handle});
    }
    // Rendering consumes `links`, so the tab stops had to be asked for first.
    vorn::AnyElement link_text = std::move(links).render(window, app);

    // Label and open state both come from details_open_, so they cannot disagree. The section
    // starts closed, with "Show details".
    ui::disclosure::Disclosure details("details", text(details_open_ ? "Hide details" : "Show details"));
    details.open = details_open_;
    {
        auto flip = update([](ControlsSection& s) { s.details_open_ = !s.details_open_; });
        details.on_toggle = [flip](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { flip(app); };
    }
    details = std::move(details).child(
        vorn::div().text_color(palette.text_secondary).child("Saved locally at 10:42; the service has the 10:40 copy."));
    // Built here and not down in its card, so that its stop is recorded after the link's and
    // before those of the selects.
    vorn::AnyElement disclosure = stop(std::move(details));

    vorn::Div selects = column();
    {
        ui::select::Select font("select-font", "Font", util::SharedString(fonts[font_]));
        // No list opens: each click moves on to the next font and wraps at the end. Indices go 0,
        // 1, 2, then (2 + 1) % 3 = 0, which shows Serif, Sans, Mono and Serif again. The status
        // line does not count these clicks.
        auto next = update([](ControlsSection& s) { s.font_ = (s.font_ + 1) % fonts.size(); });
        font.on_click = [next](vorn::ClickEvent const&, vorn::Window&, vorn::App& app) { next(app); };
        ui::select::Select pill("select-width", "Width", "Wide");
        pill.pill = true;
        pill.muted = true;
        pill.on_click = on_press("Width");
        ui::select::Select disabled("select-model", "Model", "Default");
        disabled.disabled = true;
        selects = std::move(selects).child(stop(std::move(font))).child(stop(std::move(pill))).child(std::move(disabled));
    }

    // The tooltip as it shows over a control, and the title-bar strip over a band of its own.
    vorn::Div tooltip = row().child(vorn::AnyView(*tooltip_));
    vorn::Div title_band = vorn::div()
                               .relative()
                               .flex()
                               .items_center()
                               .justify_center()
                               .h(px(32))
                               .rounded(rems(0.375f))
                               .border_1()
                               .border_color(palette.border)
                               .bg(palette.surface_secondary)
                               .text_color(palette.text_muted)
                               .child("Drag to move, double-click to maximise")
                               .child(vorn::AnyView(*strip_));

    // The error screen, in a box of its own instead of the whole page.
    Button retry = button("error-retry", "Try again", ButtonVariant::Primary);
    ui::error_screen::ErrorScreen error("error", "This page could not be opened", "The service did not answer. Your draft is safe.");
    // The last control to go through `stop`, which fits the error card coming after the other
    // cards that hold controls.
    error = std::move(error).child(stop(std::move(retry)));
    // The fixed height and the hidden overflow keep the error screen inside its card, whatever
    // room it would take on a page.
    vorn::Div error_box = vorn::div().h(px(180)).rounded(rems(0.5f)).overflow_hidden().border_1().border_color(palette.border).child(std::move(error));

    // Every icon at 14 pixels, then the logos.
    vorn::Div icons = vorn::div().flex().flex_wrap().gap(rems(0.625f));
    // Runs over the kit's own list, so an icon added there shows up here without a change. The
    // size 0.875 makes 14 pixels when a rem is 16: 0.875 × 16 = 14.
    for (IconName name : ui::icon::all_icons) {
        icons = std::move(icons).child(ui::icon::Icon{name, 0.875f, palette.text});
    }
    vorn::Div logos = row().gap(rems(1.0f));
    for (ui::icon::LogoName name : ui::icon::all_logos) {
        logos = std::move(logos).child(ui::icon::Logo{1.5f, 1.5f, palette.text, name});
    }

    // last_pressed_ is empty until the first press, so the count decides which text is shown.
    // After three presses ending with Save it reads "Pressed Save (3)".
    std::string const status = presses_ == 0 ? std::string("Nothing pressed yet") : fmt::format("Pressed {} ({})", last_pressed_, presses_);
    // The cards stand in the order in which their controls went through `stop` above. Moving a
    // card without moving the code that builds its controls would leave tab_order_ out of step
    // with what is painted. title_strip_ is passed along with the title band, and it is the same
    // shared bounds that title_strip() hands out.
    return vorn::div()
        .flex()
        .flex_col()
        .gap(rems(1.0f))
        .child(vorn::div()
                   .flex()
                   .items_center()
                   .justify_between()
                   .child(ui::type_style(vorn::div(), theme::type_scale::title, theme).text_color(palette.text).child("Controls"))
                   .child(vorn::div().id("controls-status").text_color(palette.text_muted).child(util::SharedString(status))))
        .child(vorn::div()
                   .flex()
                   .flex_wrap()
                   .items_start()
                   .gap(rems(1.0f))
                   .child(card("Buttons", vorn::into_any_element(std::move(buttons)), app, 460))
                   .child(card("Icon, tool and window buttons",
                               vorn::into_any_element(column().child(std::move(icon_buttons)).child(std::move(tool_buttons)).child(std::move(chrome))),
                               app, 420))
                   .child(card("Switches", vorn::into_any_element(std::move(switches)), app, 200))
                   .child(card("Check marks", vorn::into_any_element(std::move(checks)), app, 200))
                   .child(card("Link text", std::move(link_text), app, 240))
                   .child(card("Disclosure", std::move(disclosure), app, 240))
                   .child(card("Selects", vorn::into_any_element(std::move(selects)), app, 240))
                   .child(card("Tooltip", vorn::into_any_element(std::move(tooltip)), app, 200))
                   .child(card("Title bar", vorn::into_any_element(recorded(vorn::into_any_element(std::move(title_band)), title_strip_).w_full()),
                               app, 300))
                   .child(card("Error screen", vorn::into_any_element(std::move(error_box)), app, 460))
                   .child(card("Icons at 14 px", vorn::into_any_element(column().child(std::move(icons)).child(std::move(logos))), app, 620)));
}

}  // namespace gallery
