#pragma once

// The one row of every menu and menu-like list: an optional leading icon slot, the label (with an
// optional description under it), optional trailing text and icon, and an icon shown only while
// the row is hovered or selected. The row owns its colours by tone, its hover, pressed and
// selected highlights, its click and its accessibility node; the menu decides which row is
// selected and what a click does.

#include <cstdint>
#include <optional>

#include "theme/palette.h"
#include "ui/icon/icon.h"
#include "ui/press.h"
#include "util/shared_string.h"
#include "vorn/a11y/a11y_node.h"
#include "vorn/elements/div.h"

namespace theme {
struct Theme;
}

namespace ui::menu_row {

enum class Tone : std::uint8_t { Primary, Secondary, Danger, Muted };

// The leading slot: nothing, an empty slot of the icon's size (so rows without icons line up with
// rows that have them), or an icon.
struct Leading {
    enum class Kind : std::uint8_t { None, Blank, Icon };
    Kind kind = Kind::None;
    icon::IconName icon{};

    static Leading none() { return {}; }
    static Leading blank() { return {Kind::Blank, {}}; }
    static Leading of(icon::IconName icon) { return {Kind::Icon, icon}; }
    friend bool operator==(Leading const&, Leading const&) = default;
};

struct TrailingIcon {
    // `Lock` is the transfer lock, drawn muted.
    enum class Kind : std::uint8_t { None, Icon, Lock };
    Kind kind = Kind::None;
    icon::IconName icon{};

    static TrailingIcon none() { return {}; }
    static TrailingIcon of(icon::IconName icon) { return {Kind::Icon, icon}; }
    static TrailingIcon lock() { return {Kind::Lock, icon::IconName::TransferLock}; }
    friend bool operator==(TrailingIcon const&, TrailingIcon const&) = default;
};

// How a label without description is laid out: as it is, wrapping in the remaining width, or
// ending with an ellipsis there.
enum class LabelLayout : std::uint8_t { Plain, Wrap, Truncate };

// A second, smaller line under the label: always shown, or revealed while the row is hovered.
struct Description {
    enum class Kind : std::uint8_t { Plain, OnHover };
    Kind kind = Kind::Plain;
    util::SharedString text;
};

// The description as drawn this frame: a revealed one with its progress, its height in pixels
// (progress times the rem size) and whether the row is hovered.
struct Described {
    Description::Kind kind = Description::Kind::Plain;
    util::SharedString text;
    float progress = 1.0f;
    float height = 0.0f;
    bool hovered = false;
};

// The colours of one row. A disabled row has no hover look, so no strong colour.
struct RowColours {
    vorn::Hsla text;
    std::optional<vorn::Hsla> strong;
    vorn::Hsla hover;
    vorn::Hsla pressed;
    vorn::Hsla selected;
    friend bool operator==(RowColours const&, RowColours const&) = default;
};
RowColours colours(theme::Palette const& palette, Tone tone, bool selected, bool disabled, bool strong_highlight);

// A row is a menu item, or a radio menu item once it has a checked state; callers set another
// role where the row is not in a menu (a palette's option, a check box among page options).
inline constexpr vorn::A11yRole menu_item_role = vorn::A11yRole::MenuItem;

struct MenuRow {
    MenuRow(vorn::ElementId id, util::SharedString label) : id(std::move(id)), label(std::move(label)) {}

    vorn::ElementId id;
    util::SharedString label;
    std::optional<Description> described;
    // Only for a row without description.
    std::optional<vorn::Font> label_font;
    std::optional<util::SharedString> accessible_label;
    std::optional<util::SharedString> trailing_text;
    std::optional<press::ClickHandler> click;
    bool is_selected = false;
    bool is_strong_highlight = false;
    bool is_disabled = false;
    bool is_inset = false;
    LabelLayout layout = LabelLayout::Plain;
    std::optional<bool> is_expanded;
    std::optional<bool> is_checked;
    // Forces the dark (true) or light (false) palette; none follows the application.
    std::optional<bool> dark;
    Tone row_tone = Tone::Primary;
    std::optional<icon::IconName> hover_icon_name;
    Leading leading;
    TrailingIcon trailing;
    vorn::A11yRole a11y_role = menu_item_role;

    MenuRow description(util::SharedString text) && { return set(described, Description{Description::Kind::Plain, std::move(text)}); }
    MenuRow hover_description(util::SharedString text) && { return set(described, Description{Description::Kind::OnHover, std::move(text)}); }
    MenuRow font(vorn::Font f) && { return set(label_font, std::move(f)); }
    MenuRow aria_label(util::SharedString text) && { return set(accessible_label, std::move(text)); }
    MenuRow trailing_label(util::SharedString text) && { return set(trailing_text, std::move(text)); }
    MenuRow on_click(press::ClickHandler handler) && { return set(click, std::move(handler)); }
    MenuRow selected(bool on) && { return set(is_selected, on); }
    MenuRow strong_highlight(bool on) && { return set(is_strong_highlight, on); }
    MenuRow disabled(bool on) && { return set(is_disabled, on); }
    MenuRow inset(bool on) && { return set(is_inset, on); }
    MenuRow label_layout(LabelLayout l) && { return set(layout, l); }
    MenuRow expanded(bool on) && { return set(is_expanded, on); }
    MenuRow checked(bool on) && { return set(is_checked, on); }
    MenuRow appearance(bool is_dark) && { return set(dark, is_dark); }
    MenuRow tone(Tone t) && { return set(row_tone, t); }
    MenuRow hover_icon(icon::IconName name) && { return set(hover_icon_name, name); }
    MenuRow icon(icon::IconName name) && { return set(leading, Leading::of(name)); }
    MenuRow blank_icon() && { return set(leading, Leading::blank()); }
    MenuRow leading_slot(Leading l) && { return set(leading, l); }
    MenuRow trailing_icon(icon::IconName name) && { return set(trailing, TrailingIcon::of(name)); }
    MenuRow trailing_slot(TrailingIcon t) && { return set(trailing, t); }
    MenuRow locked() && { return set(trailing, TrailingIcon::lock()); }
    MenuRow role(vorn::A11yRole r) && { return set(a11y_role, r); }

    vorn::AnyElement render(vorn::Window& window, vorn::App& app) &&;

private:
    vorn::AnyElement render_label(std::optional<Described> const& shown, vorn::Hsla description_colour, theme::Theme const& theme) const;

    template <typename F, typename V>
    MenuRow set(F& field, V value)
    {
        field = std::move(value);
        return std::move(*this);
    }
};

}  // namespace ui::menu_row
