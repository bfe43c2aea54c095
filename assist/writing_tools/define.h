#pragma once

#include "assist/writing_tools/writing_tools.h"

// The Define button and its menu: the three rewrite groups, the options of the open group and,
// for Change POV and Change Tense, the targets to rewrite towards.
namespace assist::writing_tools::define {

vorn::AnyElement render_define(editor::Selection selection, bool expanded, vorn::Window& window, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_define_menu(menus::Rewrites const& open, vorn::Window& window, vorn::Context<WritingTools>& cx);
vorn::AnyElement render_rewrites(menus::Rewrites const& open, vorn::Window& window, vorn::Context<WritingTools>& cx);

}  // namespace assist::writing_tools::define
