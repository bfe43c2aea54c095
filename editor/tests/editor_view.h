#pragma once

#include <optional>
#include <utility>

#include "editor/editor.h"
#include "editor/find_state.h"
#include "editor/kept_text.h"

namespace editor::testing {

// What the tests set on an editor that no operation sets so: find matches of a test's choosing
// over the page, for the tests of how they paint (the page's own search would find every
// occurrence), the caret's blink caught in its hidden phase, and the text painted so far let go,
// so that the next frame paints every block afresh.
struct EditorTestView {
    static void show_find(Editor& editor, std::optional<find::Matches> matches) { editor.find_->show(std::move(matches)); }
    static void hide_caret(Editor& editor) { editor.caret_.visible = false; }
    static void forget_kept_text(Editor& editor) { editor.kept_text_ = std::make_shared<kept_text::KeptText>(); }
};

}  // namespace editor::testing
