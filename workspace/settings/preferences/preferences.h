/*
 * Shows the theme switch, the translucency switch, five selects and a live preview as one settings
 * page. A click on a select goes to open_options, which opens a menu whose options carry actions;
 * when the appearance global changes, an observer asks for a new render. Choice ties the parts
 * together, as the index into choices and as the owner recorded for the open menu. A select must
 * have been laid out once before its menu can be placed.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/anchors.h"
#include "ui/menu_host.h"
#include "ui/menu_slot.h"
#include "vorn/app/app.h"
#include "workspace/settings/preferences/theme_control.h"

// The Preferences section: how the application and the manuscript look on this computer. Every
// change is an action for the component that owns the setting; this pane keeps none of them.
namespace workspace::settings::preferences {

// The values run from 0 to 4 and are used as indexes into choices, so a new value goes in the same
// place in both.
enum class Choice : std::uint8_t { Font, Size, LineHeight, Alignment, TextWidth };

struct ChoiceRow {
    Choice choice;
    std::string_view title;
    std::string_view description;
    std::string_view id;  // the select's element id and its anchor
};

inline constexpr std::array<ChoiceRow, 5> choices{{
    {Choice::Font, "Font", "Change the font inside the editor", "choice-font"},
    {Choice::Size, "Size", "Adjust the size of text inside the editor", "choice-size"},
    {Choice::LineHeight, "Line height", "Adjust the spacing between lines inside the editor", "choice-line-height"},
    {Choice::Alignment, "Alignment", "Change the alignment of text inside the editor", "choice-alignment"},
    {Choice::TextWidth, "Text width", "Adjust the readable line width inside the editor", "choice-text-width"},
}};

inline constexpr std::string_view preview_text =
    "The quick brown fox jumps over the lazy dog. A wizard's job is to vex chumps quickly in fog. Pack my box with five "
    "dozen liquor jugs. How vexingly quick daft zebras jump. The five boxing wizards jump quickly. Crazy Frederick bought "
    "many very exquisite opal jewels. We promptly judged antique ivory buckles for the next prize.";

// The preview's spacing and width by choice, in px at a rem of 16 and in ch.
inline constexpr std::array<float, 4> preview_line_heights{28, 32, 36, 40};
// The width is share of the container, but no less than min_ch and no more than max_ch times the
// advance of "0".
struct PreviewWidth {
    float share;
    float min_ch;
    float max_ch;
};
inline constexpr std::array<PreviewWidth, 4> preview_widths{{{0.58f, 26, 34}, {0.64f, 30, 40}, {0.72f, 34, 48}, {0.84f, 38, 56}}};

// The base is given the pane's own type and Choice as the menu owner's type, so an open menu can
// be matched to its select.
class Preferences : public ui::menu_slot::MenuHost<Preferences, Choice> {
public:
    explicit Preferences(vorn::Context<Preferences>& cx);

    void open_options(Choice choice, vorn::Window& window, vorn::Context<Preferences>& cx);

    // The control's delayed tasks come back through this accessor: they hold the pane weakly and
    // reach the control by way of it.
    theme_control::ThemeControl& theme_control() { return theme_control_; }
    theme_control::ThemeControl const& theme_control() const { return theme_control_; }
    ui::menu_slot::MenuSlot<Choice>& menu_slot() { return menus_; }
    ui::menu_slot::MenuSlot<Choice> const& menu_slot() const { return menus_; }
    // The same handle that render() has the page track.
    vorn::FocusHandle menu_opener() const { return focus_handle_; }

    vorn::AnyElement render(vorn::Window& window, vorn::Context<Preferences>& cx);

private:
    vorn::AnyElement render_choice(ChoiceRow const& row, vorn::Window& window, vorn::Context<Preferences>& cx);
    vorn::AnyElement render_preview(vorn::Window& window, vorn::Context<Preferences>& cx);

    theme_control::ThemeControl theme_control_;
    vorn::FocusHandle focus_handle_;
    // Filled by the probes in render_choice and read by open_options, both under ChoiceRow::id.
    ui::anchors::Anchors anchors_;
    ui::menu_slot::MenuSlot<Choice> menus_;
    vorn::Subscription appearance_observer_;
};

}  // namespace workspace::settings::preferences
