#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "assist/writing_tools/writing_tools.h"
#include "editor/format.h"
#include "ui/icon/icon_name.h"

// The formatting button and its panel: six toggles, the scene break, the alignments and the note.
namespace assist::writing_tools::formatting {

// One toggle of the panel: the format it lights up for and the action it dispatches.
struct Toggle {
    editor::format::Format format;
    std::string_view label;
    ui::icon::IconName icon;
    std::function<std::unique_ptr<vorn::Action>()> action;
};

// In the panel's order: Heading 1, Bold, Italic, Underline, Strikethrough, Quote.
std::array<Toggle, 6> const& toggles();

vorn::AnyElement render_formatting(editor::Selection selection, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_panel(editor::Editor const& editor, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_alignments(vorn::Window& window, vorn::Context<WritingTools>& cx);

}  // namespace assist::writing_tools::formatting
