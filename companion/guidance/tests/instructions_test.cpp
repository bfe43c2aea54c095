// The instruction chooser over glances made by hand: the special rules, the candidate lists, the
// editor-bound rules and their fallbacks.

#include <gtest/gtest.h>

#include "companion/guidance/instructions.h"

namespace workspace::vael::guidance::instructions {
namespace {

using api::vael::command::ExportFormat;
using api::vael::command::ExportScope;
using api::vael::context::Capability;
using api::vael::context::Guidance;

// A window described by hand. The defaults let a case stop after the ids it needs:
// {{"app.library"}} is one ready control, nothing else drawn, page emptiness unset and no
// selection.
struct On {
    std::vector<std::string> ready;
    // The explicit empty default lets a case leave this list out, but a case that goes on to set
    // page_empty must write {} here, because the fields are filled by position.
    std::vector<std::string> drawn_not_ready = {};
    // Has three states. Unset differs from false: the rewrite case that leaves it unset expects to
    // be told to open a manuscript page, while the one with false is sent to the Define control.
    std::optional<bool> page_empty = std::nullopt;
    bool selected = false;
};

// Turns the hand-written lists into the Glance that choose() reads. An id given in both lists
// would become two targets, the one that is not ready first.
Glance glance(On const& on)
{
    Glance g;
    // The final false marks these as drawn but not ready, which is what lets a case show that such
    // a control is passed over.
    for (auto const& id : on.drawn_not_ready) {
        g.targets.push_back({id, "a control", false});
    }
    for (auto const& id : on.ready) {
        g.targets.push_back({id, "a control", true});
    }
    g.page_empty = on.page_empty;
    g.selected = on.selected;
    return g;
}

// Runs choose() over a table of windows and compares the exact sentence and target. The order of
// the ready ids does not decide the result: the caret case lists editor.caret first, yet expects
// editor.caret.option.complete_sentence.
TEST(InstructionsTest, EachRulePicksTheFirstShownCandidateOrSaysWhereToGo)
{
    struct Case {
        // Used only to label a failed expectation, so it can be reworded freely.
        char const* name;
        Guidance guidance;
        On on;
        std::string instruction;
        // Empty means that nothing may be pointed at, though a sentence is still expected. In the
        // Markdown export case only export.create is ready, so the format is named in words
        // without a target; the PDF case adds export.format and points at it.
        std::optional<std::string> target;
    };
    // Each row runs name, guidance, window, sentence, target. In a window such as
    // {{"editor.rewrite.define"}, {}, false, true}, the last two values are page_empty and
    // selected. Several rows add a competing state to fix which rule wins: the empty page beats
    // the selection, and editor.compact beats a ready editor.checks.
    std::vector<Case> const cases = {
        {"appearance from the page", {.capability = Capability::appearance}, {{"editor.options"}, {}, false},
         "Open Options, then Appearance.", "editor.options"},
        {"appearance in its menu", {.capability = Capability::appearance}, {{"editor.options", "editor.appearance"}, {}, false},
         "Open Appearance to find the writing display controls.", "editor.appearance"},
        {"a control drawn but not ready is passed over", {.capability = Capability::appearance},
         {{"editor.options"}, {"editor.appearance.font"}, false}, "Open Options, then Appearance.", "editor.options"},
        {"theme with nothing shown", {.capability = Capability::theme}, {{}},
         "Open the App appearance view to continue. Its controls aren\u2019t available in the current view.", std::nullopt},
        {"scene_move falls back on its last candidate", {.capability = Capability::scene_move}, {{}, {}, false},
         "Open Outline to see this page's scenes in order; then ask me to move one, for example \u201cMove the last scene to the start\u201d.",
         std::nullopt},
        {"settings without a field", {.capability = Capability::settings}, {{"settings.models", "app.settings"}},
         "Open Voice & Style for writing voice and generation preferences. Changes save automatically.", "settings.models"},
        {"settings name, profile first", {.capability = Capability::settings, .field = api::vael::context::ProfileField::name},
         {{"settings.profile"}}, "Open Profile to change your name.", "settings.profile"},
        {"voice_style caret instructions", {.capability = Capability::voice_style, .variant = "caret_instructions"},
         {{"settings.voice.vevuz-uvorad.instructions"}}, "This is the control you asked about. Changes here save automatically.",
         "settings.voice.vevuz-uvorad.instructions"},
        {"voice_style page_draft alone", {.capability = Capability::voice_style, .variant = "page_draft"},
         {{"settings.voice.dari-vuzar"}}, "This is the control you asked about. Changes here save automatically.",
         "settings.voice.dari-vuzar"},
        {"export md of the current page", {.capability = Capability::export_, .format = ExportFormat::md, .scope = ExportScope::current_page},
         {{"export.create"}},
         "Choose Markdown (.md) as the format and Current page for the pages, then press Export. Download the file when processing finishes.",
         std::nullopt},
        {"export pdf without a scope", {.capability = Capability::export_, .format = ExportFormat::pdf},
         {{"export.create", "export.format"}},
         "Choose PDF (.pdf) as the format, then press Export. Download the file when processing finishes.", "export.format"},
        {"rewrite tighten under Define", {.capability = Capability::rewrite, .variant = "tighten"},
         {{"editor.rewrite.define"}, {}, false, true},
         "Rewrite\u2019s menus are under Define. Open it to find the option you asked about.", "editor.rewrite.define"},
        {"rewrite on an empty page", {.capability = Capability::rewrite}, {{"editor.document"}, {}, true, true},
         "Write a sentence here first, then select the part you want to try rewriting. Vael will leave your text untouched during this "
         "walkthrough.",
         "editor.document"},
        {"rewrite without a page", {.capability = Capability::rewrite}, {{"app.library"}},
         "Open a manuscript page in a project first. I\u2019ll continue when its editor is ready.", "app.library"},
        {"caret suggestions, the first in order", {.capability = Capability::caret},
         {{"editor.caret", "editor.caret.option.complete_sentence", "editor.caret.option.next_line"}, {}, false},
         "Choose the kind of continuation you want. Caret uses the writing around your insertion point, then shows a suggestion for you to "
         "review.",
         "editor.caret.option.complete_sentence"},
        {"a compact editor", {.capability = Capability::checks}, {{"editor.compact", "editor.checks"}, {}, false},
         "Checks controls aren\u2019t available in this compact editor. Open this page in a wider window or on a desktop to follow the "
         "walkthrough. You can still ask me how the feature works.",
         std::nullopt},
        {"rename without a target renames the page", {.capability = Capability::rename}, {{"editor.page-title", "project.rename"}},
         "Select the page title to edit it. Type the new title, then press Enter or click away to save; Escape keeps the current title.",
         "editor.page-title"},
        {"minimal mode on", {.capability = Capability::minimal_mode}, {{"editor.minimal.exit", "editor.options"}},
         "Use this control to leave Minimal Mode and restore the normal workspace.", "editor.minimal.exit"},
    };
    // The expectations do not stop the loop, so one run reports all the failing rows, and
    // comparing the two fields apart shows whether the sentence or the target differs.
    for (auto const& c : cases) {
        auto const pointer = choose(c.guidance, glance(c.on));
        EXPECT_EQ(pointer.instruction, c.instruction) << c.name;
        EXPECT_EQ(pointer.target, c.target) << c.name;
    }
}

// The escape \x80 ends before the x, which is no hex digit, so the variant's bytes after the
// underscore are 0x80 and then a plain x.
TEST(InstructionsTest, AVariantThatBeginsInsideACharacterNamesNoControlOfItsOwn)
{
    // "caret" then a separator and a continuation byte: the rest is dropped, so the bare section
    // is the control asked about.
    Guidance const guidance{.capability = Capability::voice_style, .variant = std::string("caret_\x80x")};
    auto const pointer = choose(guidance, glance({{"settings.voice.vevuz-uvorad"}}));
    // An empty target compares unequal to the string, so a chooser that pointed nowhere would fail
    // here too. The sentence is left unchecked.
    EXPECT_EQ(pointer.target, "settings.voice.vevuz-uvorad");
}

}  // namespace
}  // namespace workspace::vael::guidance::instructions
