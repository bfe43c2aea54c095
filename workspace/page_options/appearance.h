#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "editor/appearance.h"
#include "ui/anchors.h"
#include "ui/icon/icon_name.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "vorn/elements/div.h"
#include "vorn/window/window.h"
#include "workspace/page_options/page_options.h"

// The panel beside the page options that changes how every page looks. It keeps no look of its
// own: it shows the editor's `Appearance` as it is this frame and changes it only through the
// editor's actions, whose handlers set the global (and the application keeps it).
namespace workspace::page_options::appearance {

struct Select {
    SelectIndex index;
    std::string_view label;
    // The trigger's element id.
    std::string_view id;
    std::string_view target;
    std::string_view description;
    std::string_view list_target;
    std::string_view list_description;
    // Of the open list, in rems.
    float list_width;
    std::span<std::string_view const> choices;
};

inline constexpr std::array<Select, 3> selects{{
    {SelectIndex::Font, "Font", "appearance-font", "editor.appearance.font", "Select font family",
     "editor.appearance.font.options", "Select font family options", 12.25f, editor::appearance::font_labels},
    {SelectIndex::Size, "Size", "appearance-size", "editor.appearance.size", "Select font size",
     "editor.appearance.size.options", "Select font size options", 7.75f, editor::appearance::text_size_labels},
    {SelectIndex::Width, "Width", "appearance-width", "editor.appearance.width", "Select text width",
     "editor.appearance.width.options", "Select text width options", 7.75f, editor::appearance::text_width_labels},
}};

struct Alignment {
    std::string_view label;
    ui::icon::IconName icon;
};

inline constexpr std::array<Alignment, 4> alignments{{
    {"Align text left", ui::icon::IconName::TextAlignLeft},
    {"Align text center", ui::icon::IconName::TextAlignCenter},
    {"Align text right", ui::icon::IconName::TextAlignRight},
    {"Justify text", ui::icon::IconName::TextJustify},
}};

// The index `select` shows of the look.
std::uint8_t current(Select const& select, editor::appearance::Appearance const& look);

// The panel in its wrapper, lined up with the Appearance row of the last frame and overlapping
// the menu's edge.
vorn::AnyElement render(PageOptions const& options, vorn::Window& window, vorn::Context<PageOptions>& cx);

// A row with `label` on its left; the caller adds its controls, which sit at the far right.
vorn::Div row(util::SharedString label, vorn::App& app);

// The select's row with its trigger and, while it is the open one, its list drawn above the window.
vorn::AnyElement render_select(Select const& select, std::uint8_t value, std::optional<SelectIndex> open_select,
                               ui::anchors::Anchors const& anchors, vorn::Window& window, vorn::Context<PageOptions>& cx);
// One choice of an open list.
vorn::AnyElement render_choices(Select const& select, std::uint8_t index, bool is_current, vorn::Context<PageOptions>& cx);
vorn::AnyElement render_alignment(std::uint8_t current, vorn::Context<PageOptions>& cx);
vorn::AnyElement render_word_count(bool shown, vorn::Context<PageOptions>& cx);

}  // namespace workspace::page_options::appearance
